/*
 * Keeps track of where a loader is in one content file and turns failures into JsonError texts
 * that name that place. Scopes swap one location string in and put the old one back, and Where
 * joins whichever are set. References wait in pending_ with a copy of their location until
 * ResolveReferences.
 */
#include "engine/data/LoadContext.h"

#include "engine/data/JsonError.h"

#include <fmt/format.h>

namespace engine {

LoadContext::Scope::Scope(LoadContext& context, std::string LoadContext::*part, std::string value)
    : context_(context), part_(part), previous_(std::exchange(context.*part, std::move(value)))
{
}

// Scopes on the same part must end in reverse order, or a stale value would be put back.
LoadContext::Scope::~Scope() { context_.*part_ = std::move(previous_); }

std::string LoadContext::Where() const
{
    // Empty parts are left out with their comma: object 'A/B' and field 'd' without a component
    // give "object 'A/B', field 'd'".
    std::string where;
    if (!objectPath_.empty()) where += fmt::format("object '{}'", objectPath_);
    if (!component_.empty()) where += fmt::format("{}component '{}'", where.empty() ? "" : ", ", component_);
    if (!field_.empty()) where += fmt::format("{}field '{}'", where.empty() ? "" : ", ", field_);
    return where;
}

void LoadContext::Fail(const JsonValue& at, std::string_view reason) const { FailAt(at.location(), reason); }

void LoadContext::FailAt(JsonLocation at, std::string_view reason) const
{
    const std::string where = Where();
    throw JsonError(source_, at, where.empty() ? std::string(reason) : fmt::format("{}: {}", where, reason));
}

void LoadContext::FailExpected(const JsonValue& at, std::string_view expected) const
{
    Fail(at, fmt::format("expected {}, found {}", expected, at.KindName()));
}

void LoadContext::DeferReference(const JsonValue& at, std::string path, Assign assign)
{
    pending_.push_back({at.location(), std::move(path), std::move(assign), objectPath_, component_, field_});
}

void LoadContext::ResolveReferences(const Finder& find)
{
    // Taken out first, so a reference deferred by an assign joins a fresh list and not the one
    // being walked.
    auto pending = std::move(pending_);
    pending_.clear();
    for (PendingReference& reference : pending) {
        Scope object(*this, &LoadContext::objectPath_, reference.objectPath);
        Scope component(*this, &LoadContext::component_, reference.component);
        Scope field(*this, &LoadContext::field_, reference.field);
        GameObject* target = find(reference.path);
        if (!target) FailAt(reference.at, fmt::format("no object at path '{}' in this file", reference.path));
        if (std::string refusal = reference.assign(*target); !refusal.empty()) FailAt(reference.at, refusal);
    }
}

} // namespace engine
