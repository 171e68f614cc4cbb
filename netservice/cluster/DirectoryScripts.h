#pragma once
// The directory's operations as Lua scripts, each run by Redis in one step: no other server's
// operation comes between the look at a room and the seat taken in it. Times are Redis's own
// clock in milliseconds, so the servers' clocks never need to agree.
//
// Keys, under a prefix P (so that several clusters can share one Redis):
//   P servers                  sorted set: server id -> expiry
//   P server:ID                hash: address, load (players, plus seats given to it since)
//   P rooms:APP                sorted set: room name -> expiry (APP is "length:version")
//   P room:APP:NAME            hash: server, players, seq, options (encoded), max, open,
//                              visible, p:KEY (each property's encoded value, for filters),
//                              granted (seats given to the holder itself, ever)
//   P open:APP                 sorted set: room name -> creation order, of the rooms that are
//                              open and visible and had a seat free when last looked at
//   P seats:APP:NAME           sorted set: seat token -> expiry (seats on the way in)
//   P seat:TOKEN               hash: app, room, create, server
//   P seq, P names:APP         counters: creation order, names of rooms made unnamed

namespace netservice::cluster_scripts {

// Shared opening of every script: ARGV[1] is the prefix.
inline constexpr const char* kPrelude = R"lua(
local P = ARGV[1]
local t = redis.call('TIME')
local now = tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
local function appKeyOf(app) return #app .. ':' .. app end
local function roomKey(appKey, n) return P .. 'room:' .. appKey .. ':' .. n end
local function seatsKey(appKey, n) return P .. 'seats:' .. appKey .. ':' .. n end
local alive = {}
local function serverAlive(id)
  local known = alive[id]
  if known == nil then
    local e = redis.call('ZSCORE', P .. 'servers', id)
    known = e and tonumber(e) > now or false
    alive[id] = known
  end
  return known
end
)lua";

// ARGV: prefix, self, kind (name|random|joc|create), app, name, expected max, hard limit,
// seat ttl, room ttl, token, options, max, open, visible, #expected, key, value..., #props,
// key, value...
// Returns {'here'|'there', room, create, options, app, address, token} or {'failed', reason}.
inline constexpr const char* kReserve = R"lua(
local self, kind, app, name = ARGV[2], ARGV[3], ARGV[4], ARGV[5]
local expectedMax, hard = tonumber(ARGV[6]), tonumber(ARGV[7])
local seatTtl, roomTtl, token = tonumber(ARGV[8]), tonumber(ARGV[9]), ARGV[10]
local blob, max, open, visible = ARGV[11], tonumber(ARGV[12]), ARGV[13], ARGV[14]
local i = 15
local expected = {}
for _ = 1, tonumber(ARGV[i]) do expected[#expected + 1] = {ARGV[i + 1], ARGV[i + 2]}; i = i + 2 end
i = i + 1
local props = {}
for _ = 1, tonumber(ARGV[i]) do props[#props + 1] = {ARGV[i + 1], ARGV[i + 2]}; i = i + 2 end

local appKey = appKeyOf(app)
local roomsKey = P .. 'rooms:' .. appKey
local openKey = P .. 'open:' .. appKey
local function limitOf(m) if m == 0 or m > hard then return hard end return m end

-- Seats taken: the players the holder counts and the seats on their way in.
local function taken(n, players)
  return tonumber(players or '0') + redis.call('ZCOUNT', seatsKey(appKey, n), '(' .. now, '+inf')
end

-- Why the room cannot take one more player; nil when it can.
local function refusal(n)
  local f = redis.call('HMGET', roomKey(appKey, n), 'server', 'max', 'open', 'players')
  if not f[1] or not serverAlive(f[1]) then return 'RoomNotFound' end
  if f[3] ~= '1' then return 'RoomClosed' end
  if taken(n, f[4]) >= limitOf(tonumber(f[2])) then return 'RoomFull' end
  return nil
end

-- The fields a filter looks at, fetched in one call per room.
local fields = {'server', 'max', 'open', 'visible', 'players', 'seq'}
for _, e in ipairs(expected) do fields[#fields + 1] = 'p:' .. e[1] end

-- The room's creation order when it matches and has a seat free, else nil.
local function matching(n)
  local f = redis.call('HMGET', roomKey(appKey, n), unpack(fields))
  if not f[1] or f[3] ~= '1' or f[4] ~= '1' then return nil end
  local m = tonumber(f[2])
  if expectedMax ~= 0 and m ~= expectedMax then return nil end
  for k, e in ipairs(expected) do
    if f[6 + k] ~= e[2] then return nil end
  end
  local limit = limitOf(m)
  if tonumber(f[5]) >= limit or not serverAlive(f[1]) or taken(n, f[5]) >= limit then return nil end
  return tonumber(f[6])
end

-- A full room leaves the set that random joins look through until its server publishes it
-- with a seat free again.
local function noteIfFull(n, rk)
  local f = redis.call('HMGET', rk, 'max', 'players')
  if taken(n, f[2]) >= limitOf(tonumber(f[1])) then redis.call('ZREM', openKey, n) end
end

local function seat(n, create)
  local rk = roomKey(appKey, n)
  local server = redis.call('HGET', rk, 'server')
  local options = redis.call('HGET', rk, 'options')
  local c = create and '1' or '0'
  redis.call('HINCRBY', P .. 'server:' .. server, 'load', 1)
  if server == self then
    redis.call('HINCRBY', rk, 'players', 1)
    redis.call('HINCRBY', rk, 'granted', 1)
    noteIfFull(n, rk)
    return {'here', n, c, options, app}
  end
  local sk = seatsKey(appKey, n)
  redis.call('ZREMRANGEBYSCORE', sk, '-inf', now)
  redis.call('ZADD', sk, now + seatTtl, token)
  redis.call('PEXPIRE', sk, seatTtl + roomTtl)
  noteIfFull(n, rk)
  local seatKey = P .. 'seat:' .. token
  redis.call('HSET', seatKey, 'app', app, 'room', n, 'create', c, 'server', server)
  redis.call('PEXPIRE', seatKey, seatTtl)
  return {'there', n, c, options, app, redis.call('HGET', P .. 'server:' .. server, 'address'), token}
end

local function leastLoaded()
  redis.call('ZREMRANGEBYSCORE', P .. 'servers', '-inf', now)
  local best, bestLoad = nil, nil
  for _, id in ipairs(redis.call('ZRANGE', P .. 'servers', 0, -1)) do
    local load = tonumber(redis.call('HGET', P .. 'server:' .. id, 'load') or '0')
    if not best or load < bestLoad or (load == bestLoad and id < best) then
      best, bestLoad = id, load
    end
  end
  return best
end

local function freeName(n)
  if n ~= '' and redis.call('EXISTS', roomKey(appKey, n)) == 0 then return n end
  repeat
    n = 'Room ' .. redis.call('INCR', P .. 'names:' .. appKey)
  until redis.call('EXISTS', roomKey(appKey, n)) == 0
  return n
end

-- A room placed on the least-loaded server. Until that server takes it up, it lives as long as
-- the seat made for its creator.
local function make(n)
  local server = leastLoaded()
  if not server then return {'failed', 'MaxRoomsReached'} end
  local rk = roomKey(appKey, n)
  redis.call('DEL', rk)
  local seq = redis.call('INCR', P .. 'seq')
  redis.call('HSET', rk, 'server', server, 'players', 0, 'seq', seq, 'options', blob, 'max', max,
             'open', open, 'visible', visible)
  if open == '1' and visible == '1' then redis.call('ZADD', openKey, seq, n) end
  for _, p in ipairs(props) do redis.call('HSET', rk, 'p:' .. p[1], p[2]) end
  local ttl = math.max(roomTtl, seatTtl)
  redis.call('PEXPIRE', rk, ttl)
  redis.call('ZADD', roomsKey, now + ttl, n)
  return seat(n, true)
end

if kind == 'name' then
  local why = refusal(name)
  if why then return {'failed', why} end
  return seat(name, false)
elseif kind == 'create' then
  if name ~= '' and redis.call('EXISTS', roomKey(appKey, name)) == 1 then
    return {'failed', 'RoomNameTaken'}
  end
  return make(freeName(name))
end
-- random and join-or-create: the oldest open room that matches
for _, n in ipairs(redis.call('ZRANGE', openKey, 0, -1)) do
  if redis.call('EXISTS', roomKey(appKey, n)) == 0 then
    redis.call('ZREM', openKey, n)  -- its registration ran out
  elseif matching(n) then
    return seat(n, false)
  end
end
if kind == 'random' then return {'failed', 'NoMatchingRoom'} end
return make(freeName(name))
)lua";

// ARGV: prefix, self, token. A seat on the way in becomes a player of its room on this server.
// Returns {'here', room, create, options, app} or {'failed', 'SeatGone'}.
inline constexpr const char* kClaim = R"lua(
local self, token = ARGV[2], ARGV[3]
local seatKey = P .. 'seat:' .. token
local f = redis.call('HMGET', seatKey, 'app', 'room', 'create', 'server')
if not f[1] or f[4] ~= self then return {'failed', 'SeatGone'} end
redis.call('DEL', seatKey)
local appKey = appKeyOf(f[1])
local rk = roomKey(appKey, f[2])
-- A seat that ran out meanwhile may have been given to someone else.
local sk = seatsKey(appKey, f[2])
local expiry = redis.call('ZSCORE', sk, token)
redis.call('ZREM', sk, token)
if not expiry or tonumber(expiry) <= now or redis.call('HGET', rk, 'server') ~= self then
  return {'failed', 'SeatGone'}
end
redis.call('HINCRBY', rk, 'players', 1)
redis.call('HINCRBY', rk, 'granted', 1)
return {'here', f[2], f[3], redis.call('HGET', rk, 'options'), f[1]}
)lua";

// ARGV: prefix, self, address, ttl, beat (1: also the server's own entry), load, #rooms, then
// per room: app, name, players, options, max, open, visible, #props, key, value..., applied
// (the seats of `granted` the holder has dealt with: its players count those it let in, and the
// others are on their way to it, so they stay counted).
// Returns the names of rooms another server holds under the same name (not written).
inline constexpr const char* kRegister = R"lua(
local self, address, ttl, beat, load = ARGV[2], ARGV[3], tonumber(ARGV[4]), ARGV[5], ARGV[6]
if beat == '1' then
  local sk = P .. 'server:' .. self
  redis.call('HSET', sk, 'address', address, 'load', load)
  redis.call('PEXPIRE', sk, ttl)
  redis.call('ZADD', P .. 'servers', now + ttl, self)
end
local clashes = {}
local i = 8
for _ = 1, tonumber(ARGV[7]) do
  local app, n = ARGV[i], ARGV[i + 1]
  local appKey = appKeyOf(app)
  local rk = roomKey(appKey, n)
  local owner = redis.call('HGET', rk, 'server')
  local nProps = tonumber(ARGV[i + 7])
  local applied = tonumber(ARGV[i + 8 + 2 * nProps])
  if owner and owner ~= self then
    clashes[#clashes + 1] = n
  else
    if not owner then redis.call('HSET', rk, 'seq', redis.call('INCR', P .. 'seq')) end
    local granted = tonumber(redis.call('HGET', rk, 'granted') or '0')
    if granted < applied then granted = applied end
    local players = tonumber(ARGV[i + 2]) + granted - applied
    redis.call('HSET', rk, 'server', self, 'players', players, 'options', ARGV[i + 3],
               'max', ARGV[i + 4], 'open', ARGV[i + 5], 'visible', ARGV[i + 6], 'granted', granted)
    local max = tonumber(ARGV[i + 4])
    local openKey = P .. 'open:' .. appKey
    if ARGV[i + 5] == '1' and ARGV[i + 6] == '1' and (max == 0 or players < max) then
      redis.call('ZADD', openKey, tonumber(redis.call('HGET', rk, 'seq')), n)
    else
      redis.call('ZREM', openKey, n)
    end
    for k = 1, nProps do
      redis.call('HSET', rk, 'p:' .. ARGV[i + 6 + 2 * k], ARGV[i + 7 + 2 * k])
    end
    redis.call('PEXPIRE', rk, ttl)
    redis.call('ZADD', P .. 'rooms:' .. appKey, now + ttl, n)
  end
  i = i + 9 + 2 * nProps
end
return clashes
)lua";

// ARGV: prefix, self, app, name. Only the server holding a room removes it. A room whose last
// player left while others were sent to it stays, empty, until their seats are taken or run
// out: the first of them to arrive makes it again.
inline constexpr const char* kRemove = R"lua(
local self, app, n = ARGV[2], ARGV[3], ARGV[4]
local appKey = appKeyOf(app)
local rk = roomKey(appKey, n)
if redis.call('HGET', rk, 'server') ~= self then return 0 end
local sk = seatsKey(appKey, n)
redis.call('ZREMRANGEBYSCORE', sk, '-inf', now)
local last = redis.call('ZRANGE', sk, -1, -1, 'WITHSCORES')
if last[2] then
  local lastSeat = tonumber(last[2])
  -- The holder forgets what it counted of the room, so the counts start again from nothing.
  redis.call('HSET', rk, 'players', 0, 'granted', 0)
  redis.call('PEXPIRE', rk, lastSeat - now)
  redis.call('ZADD', P .. 'rooms:' .. appKey, lastSeat, n)
  return 2
end
redis.call('DEL', rk, sk)
redis.call('ZREM', P .. 'rooms:' .. appKey, n)
redis.call('ZREM', P .. 'open:' .. appKey, n)
return 1
)lua";

// ARGV: prefix, self. The server leaves: no more rooms are placed on it.
inline constexpr const char* kLeave = R"lua(
redis.call('ZREM', P .. 'servers', ARGV[2])
redis.call('DEL', P .. 'server:' .. ARGV[2])
return 1
)lua";

// ARGV: prefix, app, most rooms. Returns name, options, players of each visible live room.
inline constexpr const char* kList = R"lua(
local app, most = ARGV[2], tonumber(ARGV[3])
local appKey = appKeyOf(app)
local roomsKey = P .. 'rooms:' .. appKey
redis.call('ZREMRANGEBYSCORE', roomsKey, '-inf', now)
local out = {}
for _, n in ipairs(redis.call('ZRANGE', roomsKey, 0, -1)) do
  local f = redis.call('HMGET', roomKey(appKey, n), 'server', 'options', 'players', 'visible')
  if f[1] and f[4] == '1' and serverAlive(f[1]) then
    out[#out + 1] = n
    out[#out + 1] = f[2]
    out[#out + 1] = f[3]
    if #out >= 3 * most then break end
  end
end
return out
)lua";

}  // namespace netservice::cluster_scripts
