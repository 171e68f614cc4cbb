#pragma once
// Puts the text of a key, in the current language, on the Text of its object, and the
// language's font unless `saveMyFont`. An empty key keeps the scene's text (only the font
// changes). It follows later changes of language made in the settings. A text the game has
// written over the scene's (it no longer reads as the key's text) is left alone.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class LocalizedLabel : public engine::Component {
    TR_COMPONENT(LocalizedLabel, engine::Component)
public:
    std::string localizationKey;
    bool saveMyFont = false;

    static void Reflect(engine::TypeBuilder<LocalizedLabel>& t);
    void Start() override;
    void Update() override;
    void SetTextByKey(const std::string& key);

private:
    void Apply(bool font, bool force = false);
    bool ReadsAsKey(const std::string& shown) const;
    int generation_ = -1;
};

// A label that carries its own texts for six languages and picks one by the system language.
class LocalizedLabel2 : public engine::Component {
    TR_COMPONENT(LocalizedLabel2, engine::Component)
public:
    std::string englishText, russianText, spanishText, portugueseText, frenchText, germanText;
    bool saveMyFont = false;

    static void Reflect(engine::TypeBuilder<LocalizedLabel2>& t);
    void Start() override;
    // The text this label shows on a device with that system language.
    std::string ChooseText(int systemLanguage) const;
};

}  // namespace game
