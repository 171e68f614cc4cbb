/*
 * Builds requests, hands them to the current world's web system and turns the raw reply into a
 * result, an error text and a callback. Complete is the step that ends a request, and both
 * callbacks and waiting routines depend on it. Pictures are decoded from the stored body only when
 * first asked for, which can still change a successful result into a failure.
 */
#include "engine/web/WebRequest.h"

#include <stb_image.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/web/WebSystem.h"

namespace engine {

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    // Must be owned by a shared_ptr, since Send and Wait call shared_from_this.
    auto r = std::make_shared<WebRequest>();
    r->params.url = std::move(url);
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body,
                                             std::string contentType) {
    auto r = Get(std::move(url));
    r->params.method = "POST";
    r->params.body = std::move(body);
    r->params.headers.emplace_back("Content-Type", std::move(contentType));
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Send(std::function<void(WebRequest&)> callback) {
    // An empty argument leaves a callback that was assigned to onDone earlier in place.
    if (callback) onDone = std::move(callback);
    World* world = World::Current();
    WebSystem* web = world ? world->System<WebSystem>() : nullptr;
    if (!web) {
        // Without a world the request fails at once, so the callback runs before Send returns.
        Complete({true, 0, {}, {}, "no world to deliver the reply to"});
        return shared_from_this();
    }
    web->Start(shared_from_this());
    return shared_from_this();
}

detail::WaitAwaiter WebRequest::Wait() {
    // The condition holds a reference, so the request stays alive while a routine waits on it.
    auto self = shared_from_this();
    return WaitUntil([self] { return self->IsDone(); });
}

// A network failure takes precedence over the status; otherwise 400 and above is a ProtocolError
// and anything lower a Success. A 404 without a status line reads "HTTP 404". The body is kept for
// error statuses too, so Text can show the server's explanation.
void WebRequest::Complete(WebResponse r) {
    status_ = r.status;
    body_ = std::move(r.body);
    if (r.networkFailure) {
        result_ = WebResult::ConnectionError;
        error_ = r.error.empty() ? "cannot connect" : r.error;
    } else if (r.status >= 400) {
        result_ = WebResult::ProtocolError;
        error_ = r.statusLine.empty() ? "HTTP " + std::to_string(r.status) : r.statusLine;
    } else {
        result_ = WebResult::Success;
    }
    if (result_ != WebResult::Success) Log::Info("Web request " + params.url + " failed: " + error_);
    if (onDone) {
        // Moved out before the call so that the callback can set a new onDone without it being
        // cleared afterwards, and so that its captures are released, even if they hold this
        // request.
        auto callback = std::move(onDone);
        onDone = nullptr;
        callback(*this);
    }
}

std::shared_ptr<Texture> WebRequest::GetTexture() {
    if (!decoded_ && result_ == WebResult::Success) {
        // Set before decoding, so a bad picture is tried and logged once; later calls return null.
        decoded_ = true;
        std::string why;
        texture_ = ImageDecoder::Decode(body_, why);
        if (!texture_) {
            result_ = WebResult::DataProcessingError;
            error_ = why;
            Log::Info("Web request " + params.url + ": " + why);
        } else {
            texture_->name = params.url;
        }
    }
    return texture_;
}

std::shared_ptr<Sprite> WebRequest::GetSprite() {
    return ImageDecoder::SpriteOf(GetTexture());
}

std::shared_ptr<Texture> ImageDecoder::Decode(const std::string& bytes, std::string& error) {
    if (bytes.empty()) {
        error = "no picture in an empty reply";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // Puts row 0 at the bottom. The setting is per thread and leaves image loading on other
    // threads alone.
    stbi_set_flip_vertically_on_load_thread(1);
    unsigned char* data =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        error = std::string("not a picture (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    std::vector<Color32> pixels(static_cast<size_t>(w) * h);
    std::memcpy(pixels.data(), data, pixels.size() * 4);
    stbi_image_free(data);
    auto texture = std::make_shared<Texture>();
    texture->SetPixels(w, h, std::move(pixels));
    texture->filter = FilterMode::Bilinear;
    texture->wrap = WrapMode::Clamp;
    texture->mipmaps = false;
    return texture;
}

std::shared_ptr<Sprite> ImageDecoder::SpriteOf(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    // The rectangle is computed before the texture is moved away. At 100 pixels per unit, 64 by 32
    // pixels make 0.64 by 0.32 units.
    return Sprite::Create(std::move(texture), whole, {0, 0}, 100);
}

}  // namespace engine
