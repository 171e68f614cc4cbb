#pragma once
// A one-line text field: a click starts editing, typed text goes in at the caret, Backspace,
// Delete, arrows, Home and End edit, Enter submits and ends editing; Escape or a click
// elsewhere ends editing too. The placeholder shows while the field is empty.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

TR_ENUM(InputContentType, int, Standard = 0, IntegerNumber, DecimalNumber, Alphanumeric, Name,
        Password)

// Components that add geometry over their object's children once those are drawn.
struct IUiPostDraw {
    virtual ~IUiPostDraw() = default;
    virtual void PostDraw(UiMesh& mesh) = 0;
};

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public IUpdateSelectedHandler,
                   public IDeselectHandler,
                   public IUiPostDraw {
    TR_COMPONENT(InputField, Selectable)
public:
    std::string text;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // 0: no limit
    InputContentType contentType = InputContentType::Standard;
    bool readOnly = false;
    float caretBlinkRate = 0.85f;
    float caretWidth = 2;
    Color caretColor{0.2f, 0.2f, 0.2f, 1};
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSubmit;

    static void Reflect(TypeBuilder<InputField>& t) {
        t.Field("text", &InputField::text)
            .Field("textComponent", &InputField::textComponent)
            .Field("placeholder", &InputField::placeholder)
            .Field("characterLimit", &InputField::characterLimit)
            .Field("contentType", &InputField::contentType)
            .Field("readOnly", &InputField::readOnly)
            .Field("caretBlinkRate", &InputField::caretBlinkRate)
            .Field("caretWidth", &InputField::caretWidth)
            .Field("caretColor", &InputField::caretColor)
            .Field("onValueChanged", &InputField::onValueChanged)
            .Field("onEndEdit", &InputField::onEndEdit)
            .Field("onSubmit", &InputField::onSubmit);
        t.Method("SetText", &InputField::SetText)
            .Method("ActivateInputField", &InputField::ActivateInputField)
            .Method("DeactivateInputField", &InputField::DeactivateInputField);
    }

    const std::string& GetText() const { return text; }
    // Replaces the text (clipped to the limit and content type) and reports the change.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    bool IsFocused() const { return focused_; }
    int CaretPosition() const { return caret_; }
    void SetCaretPosition(int position);
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnUpdateSelected() override;
    void OnDeselect() override;
    void PostDraw(UiMesh& mesh) override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool Accepts(char32_t c, const std::u32string& current, size_t at) const;
    void Insert(const std::string& typed);
    void ChangeTo(std::u32string chars, int caret);
    void Refresh();
    void EndEdit();

    bool focused_ = false;
    int caret_ = 0;
};

}  // namespace engine
