#pragma once
// The interface texts in English and Russian, by key, and the font each language is drawn in.
// The table is content/texts/texts.json, read once per run on first use. Code asks for a text
// with GetStringByKey("key"); a text placed in a scene carries a LocalizedLabel naming its key.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/LanguageKey.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Font.h"

namespace engine {
class World;
}

namespace game {

class LocalizatioManager : public engine::Component {
    TR_COMPONENT(LocalizatioManager, engine::Component)
public:
    // Empty: DejaVu Sans, which has Latin and Cyrillic.
    engine::AssetRef<engine::Font> EnFont;
    engine::AssetRef<engine::Font> RuFont;

    static inline LocalizatioManager* instance = nullptr;
    // Where the player's own choice of language is kept (the settings screen).
    static constexpr const char* kLanguageStoreKey = "Language";

    static void Reflect(engine::TypeBuilder<LocalizatioManager>& t);
    void OnCreate() override;
    void OnDestroy() override;

    // The text of `key` in the current language; "not found" for a key the table lacks.
    static std::string GetStringByKey(const std::string& key);
    static void SetLanguageKey(LanguageKey key);
    static LanguageKey CurrentLanguage();
    // The font of the current language (empty reference: the default font).
    engine::AssetRef<engine::Font> GetLocalizedFont() const;
    // Always the English list.
    static const std::vector<std::string>& PlayerTemplateNames();

    // Picks the language for a run: the forced one (--language), else the one the player chose
    // in the settings, else the device's system language (Russian for Russian, else English).
    static LanguageKey ChooseLanguage(engine::World& world);
    // --language: wins over the stored choice and the system language for the whole run.
    static void ForceLanguage(std::optional<LanguageKey> key);

    // The table itself, for the settings, the tests and the summary.
    static const std::vector<std::string>& Keys();
    static bool HasKey(const std::string& key);
    static std::optional<std::string> TextIn(LanguageKey language, const std::string& key);
    // Keys of the table that lack a text in some language ("key (ru)"), and why the table could
    // not be read; both empty for a sound table.
    static const std::vector<std::string>& MissingTexts();
    static const std::string& LoadError();
    // Bumped by every change of language, so labels already on screen redraw their texts.
    static int Generation();
    // Reads the table again from the current content directory (tests).
    static void ReloadTable();

private:
    static void EnsureLoaded();
};

}  // namespace game
