#pragma once
// A field that names a template (content/templates/NAME.json), such as the projectile a gun
// fires. It resolves against the current world's template library when used.
#include <string>

#include "engine/core/FieldTraits.h"

namespace engine {

class Entity;
struct InstantiateParams;

class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    bool Empty() const { return name_.empty(); }
    // The template's prototype in the current world; none (and an error line) when missing.
    const Entity* Get() const;
    bool operator==(const TemplateRef&) const = default;

private:
    std::string name_;
};

template <>
struct FieldTraits<TemplateRef> : PlainCopy<TemplateRef> {
    static constexpr const char* Name() { return "template"; }
    static bool Read(const JsonValue& j, TemplateRef& v, FieldReadContext& ctx) {
        if (j.IsNull()) {
            v = TemplateRef();
            return true;
        }
        if (!j.IsString()) return ctx.Fail("expected a template name");
        v = TemplateRef(std::string(j.GetString(), j.GetStringLength()));
        return true;
    }
};

}  // namespace engine
