/*
 * Edits one line of text, stored as UTF-8 while the caret counts code points. A keyboard edit
 * decodes the text, changes it and goes through ChangeTo, which stores it, refreshes the display
 * and reports a real change. While the field is focused, OnUpdateSelected handles the frame's keys
 * first and its typed characters after them. Editing ends in EndEdit, whether by key, deselection
 * or disabling, and PostDraw adds the caret from the text component's layout.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace engine {

TR_REGISTER_COMPONENT(InputField)

void InputField::Start() {
    if (Text* t = textComponent.Get()) t->supportRichText = false;
    SetTextWithoutNotify(text);
}

bool InputField::Accepts(char32_t c, const std::u32string& current, size_t at) const {
    if (c < 0x20 || c == 0x7f) return false;
    auto isDigit = [](char32_t ch) { return ch >= U'0' && ch <= U'9'; };
    auto isLetter = [](char32_t ch) {
        // Everything from U+00C0 up passes as a letter, which lets in accented Latin and Cyrillic
        // without a table.
        return (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z') || ch >= 0xC0;
    };
    switch (contentType) {
        case InputContentType::IntegerNumber:
            // A minus goes in only once and at the front, so setting "1-2" gives "12".
            return isDigit(c) ||
                   (c == U'-' && at == 0 && current.find(U'-') == std::u32string::npos);
        case InputContentType::DecimalNumber:
            return isDigit(c) ||
                   (c == U'-' && at == 0 && current.find(U'-') == std::u32string::npos) ||
                   (c == U'.' && current.find(U'.') == std::u32string::npos);
        case InputContentType::Alphanumeric:
            return isDigit(c) || isLetter(c);
        case InputContentType::Name:
            return isLetter(c) || c == U' ' || c == U'-' || c == U'\'';
        default:
            return true;
    }
}

void InputField::ChangeTo(std::u32string chars, int caret) {
    std::string value = Utf8::Encode(chars);
    caret_ = std::clamp(caret, 0, static_cast<int>(chars.size()));
    if (value == text) {
        Refresh();
        return;
    }
    // Caret, text and display are up to date before the event, so a handler that reads or sets
    // them finds a finished edit.
    text = std::move(value);
    Refresh();
    onValueChanged.Invoke(text);
}

void InputField::SetTextWithoutNotify(std::string value) {
    std::u32string chars;
    for (char32_t c : Utf8::Decode(value)) {
        // The limit counts accepted characters: with a limit of 3, "a12345" in an integer field
        // becomes "123".
        if (characterLimit > 0 && static_cast<int>(chars.size()) >= characterLimit) break;
        if (Accepts(c, chars, chars.size())) chars.push_back(c);
    }
    text = Utf8::Encode(chars);
    // During editing the caret stays put unless the text became shorter than it; otherwise it
    // waits at the end.
    caret_ = std::min(caret_, static_cast<int>(chars.size()));
    if (!focused_) caret_ = static_cast<int>(chars.size());
    Refresh();
}

void InputField::SetText(std::string value) {
    std::string before = text;
    SetTextWithoutNotify(std::move(value));
    // Compares the filtered result, so setting "abc" on an empty integer field reports nothing.
    if (text != before) onValueChanged.Invoke(text);
}

void InputField::SetCaretPosition(int position) {
    caret_ = std::clamp(position, 0, static_cast<int>(Utf8::Length(text)));
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) {
        // One asterisk per code point keeps caret positions the same in the masked text.
        if (contentType == InputContentType::Password)
            t->text = std::string(Utf8::Length(text), '*');
        else
            t->text = text;
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputField::Insert(const std::string& typed) {
    std::u32string chars = Utf8::Decode(text);
    int caret = std::clamp(caret_, 0, static_cast<int>(chars.size()));
    for (char32_t c : Utf8::Decode(typed)) {
        if (characterLimit > 0 && static_cast<int>(chars.size()) >= characterLimit) break;
        // A rejected character is skipped and the rest still go in. The whole string ends in one
        // ChangeTo, so it causes at most one change event.
        if (!Accepts(c, chars, static_cast<size_t>(caret))) continue;
        chars.insert(chars.begin() + caret, c);
        ++caret;
    }
    ChangeTo(std::move(chars), caret);
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || readOnly) return;
    if (auto* ui = GetWorld().System<UiSystem>()) ui->SetSelected(this);
    // Activating a field already being edited leaves its caret where it is.
    if (!focused_) {
        focused_ = true;
        caret_ = static_cast<int>(Utf8::Length(text));
    }
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before the event, so a handler that deactivates the field again does not fire
    // onEndEdit twice.
    focused_ = false;
    onEndEdit.Invoke(text);
}

void InputField::DeactivateInputField() {
    if (auto* ui = GetWorld().System<UiSystem>(); ui && ui->Selected() == this)
        ui->SetSelected(nullptr);  // calls OnDeselect
    else
        EndEdit();
}

void InputField::OnDeselect() {
    EndEdit();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnUpdateSelected() {
    if (!focused_) return;
    InputSystem* input = GetWorld().System<InputSystem>();
    if (!input) return;
    for (KeyCode key : input->KeysDownThisFrame()) {
        std::u32string chars = Utf8::Decode(text);
        int n = static_cast<int>(chars.size());
        int caret = std::clamp(caret_, 0, n);
        switch (key) {
            case KeyCode::Backspace:
                if (caret > 0) {
                    chars.erase(chars.begin() + caret - 1);
                    ChangeTo(std::move(chars), caret - 1);
                }
                break;
            case KeyCode::Delete:
                if (caret < n) {
                    chars.erase(chars.begin() + caret);
                    ChangeTo(std::move(chars), caret);
                }
                break;
            case KeyCode::LeftArrow:
                caret_ = std::max(0, caret - 1);
                break;
            case KeyCode::RightArrow:
                caret_ = std::min(n, caret + 1);
                break;
            case KeyCode::Home:
                caret_ = 0;
                break;
            case KeyCode::End:
                caret_ = n;
                break;
            case KeyCode::Return:
            case KeyCode::KeypadEnter: {
                // Copied first because onEndEdit runs during deactivation and its handlers may
                // change the text. The return drops the frame's remaining keys and typed
                // characters, as editing is over.
                std::string submitted = text;
                DeactivateInputField();
                onSubmit.Invoke(submitted);
                return;
            }
            case KeyCode::Escape:
                DeactivateInputField();
                return;
            default:
                break;
        }
    }
    if (!input->InputString().empty()) Insert(input->InputString());
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    // Puts the placeholder right when it no longer matches the text, such as after code wrote the
    // public text field directly.
    if (Graphic* p = placeholder.Get(); p && p->IsEnabled() != text.empty()) Refresh();
}

void InputField::PostDraw(UiMesh& mesh) {
    Text* t = textComponent.Get();
    if (!focused_ || !t || !t->IsActiveAndEnabled()) return;
    double now = GetWorld().GetTime().unscaledTime;
    // At a rate of 0.85 the caret shows for the first 0.85 seconds of each 1.7; zero or less keeps
    // it steady.
    if (caretBlinkRate > 0 && std::fmod(now, caretBlinkRate * 2.0) >= caretBlinkRate) return;
    RectTransform* rt = t->GetRectTransform();
    if (!rt) return;
    const TextLayoutResult& layout = t->Layout();
    // With no carets, size() - 1 wraps to a huge value, so the next line must test for empty
    // before using the index.
    size_t index = std::min(static_cast<size_t>(std::max(caret_, 0)), layout.carets.size() - 1);
    Vec2 foot = layout.carets.empty() ? Vec2{} : layout.carets[index];
    Vec2 origin = rt->LocalRect().Min();
    // Caret positions are in the text component's local space, so its matrix is needed rather than
    // the field's.
    mesh.SetMatrix(t->GetTransform().LocalToWorldMatrix());
    mesh.SetTexture(nullptr);
    mesh.AddRect({origin.x + foot.x, origin.y + foot.y, caretWidth, layout.caretHeight},
                 {0, 0, 1, 1}, caretColor);
}

}  // namespace engine
