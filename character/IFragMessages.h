#pragma once
// The match chat on a character's object, as the dying character writes its kill line into it.
namespace game {

class IFragMessages {
public:
    virtual ~IFragMessages() = default;
    // `killerViewId` names the killer's character; nothing is written when it names none.
    virtual void WriteFragMsgR(int killerViewId) = 0;
};

}  // namespace game
