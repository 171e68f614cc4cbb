/*
 * Fills Text components with localized texts in two ways. LocalizedLabel goes through Apply from
 * Start, from SetTextByKey and from Update, which compares its stored generation with the
 * manager's to notice a language change. LocalizedLabel2 picks one of its own texts once, in
 * Start, by the device's system language, so a later change in the settings does not alter it.
 * Both take their font from the manager instance and keep the present one when there is none.
 */
#include "core/LocalizedLabel.h"

#include "core/LocalizatioManager.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/ui/Text.h"

namespace game {

TR_REGISTER_COMPONENT(LocalizedLabel)
TR_REGISTER_COMPONENT(LocalizedLabel2)

void LocalizedLabel::Reflect(engine::TypeBuilder<LocalizedLabel>& t) {
    t.Field("localizationKey", &LocalizedLabel::localizationKey)
        .Field("saveMyFont", &LocalizedLabel::saveMyFont);
}

void LocalizedLabel::Start() {
    Apply(!saveMyFont);
}

// Both languages are tried because after a switch the label still shows the old one: "Play"
// matches the English text and may be replaced by the Russian. A text missing from the table never
// matches.
bool LocalizedLabel::ReadsAsKey(const std::string& shown) const {
    for (LanguageKey language : {LanguageKey::English, LanguageKey::Russian})
        if (LocalizatioManager::TextIn(language, localizationKey) == shown) return true;
    return false;
}

void LocalizedLabel::Update() {
    // The settings screen may switch the language while this label is on screen.
    if (generation_ != LocalizatioManager::Generation()) Apply(!saveMyFont);
}

void LocalizedLabel::SetTextByKey(const std::string& key) {
    localizationKey = key;
    // Forced, because the text on screen belongs to the previous key and would fail the ReadsAsKey
    // test.
    Apply(true, true);
}

void LocalizedLabel::Apply(bool font, bool force) {
    // Recorded before the early return, so an object without a Text does not run Apply again every
    // frame.
    generation_ = LocalizatioManager::Generation();
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) return;
    // A text the game has already written (a failure's reason, say) stays as it is.
    if (!localizationKey.empty() && (force || ReadsAsKey(text->GetText())))
        text->SetText(LocalizatioManager::GetStringByKey(localizationKey));
    if (font && LocalizatioManager::instance)
        text->font = LocalizatioManager::instance->GetLocalizedFont();
}

void LocalizedLabel2::Reflect(engine::TypeBuilder<LocalizedLabel2>& t) {
    t.Field("englishText", &LocalizedLabel2::englishText)
        .Field("russianText", &LocalizedLabel2::russianText)
        .Field("spanishText", &LocalizedLabel2::spanishText)
        .Field("portugueseText", &LocalizedLabel2::portugueseText)
        .Field("frenchText", &LocalizedLabel2::frenchText)
        .Field("germanText", &LocalizedLabel2::germanText)
        .Field("saveMyFont", &LocalizedLabel2::saveMyFont);
}

// Falls back to English for an unlisted language or an empty text: a German device with no
// germanText shows englishText, even if that is empty too.
std::string LocalizedLabel2::ChooseText(int systemLanguage) const {
    using engine::SystemLanguage;
    auto language = static_cast<SystemLanguage>(systemLanguage);
    if (language == SystemLanguage::English && !englishText.empty()) return englishText;
    const std::pair<SystemLanguage, const std::string*> others[] = {
        {SystemLanguage::Russian, &russianText},    {SystemLanguage::Spanish, &spanishText},
        {SystemLanguage::Portuguese, &portugueseText}, {SystemLanguage::French, &frenchText},
        {SystemLanguage::German, &germanText}};
    for (const auto& [which, text] : others)
        if (language == which && !text->empty()) return *text;
    return englishText;
}

void LocalizedLabel2::Start() {
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) return;
    engine::PlatformInfo* platform = GetWorld().System<engine::PlatformInfo>();
    // Without platform information the device is taken to be English.
    auto language = platform ? platform->language : engine::SystemLanguage::English;
    text->SetText(ChooseText(static_cast<int>(language)));
    if (!saveMyFont && LocalizatioManager::instance)
        text->font = LocalizatioManager::instance->GetLocalizedFont();
}

}  // namespace game
