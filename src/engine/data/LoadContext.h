#pragma once

#include "engine/data/JsonValue.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// What a content loader knows while it walks one file: the file's name and where in it the walk
// is (object path, component, field), so that every failure names all of them. Failures are
// thrown as JsonError, "<file>:<line>:<column>: object 'A/B', component 'C', field 'd': <reason>".
class LoadContext {
public:
    explicit LoadContext(std::string source) : source_(std::move(source)) {}

    const std::string& source() const { return source_; }

    [[noreturn]] void Fail(const JsonValue& at, std::string_view reason) const;
    // "expected a number, found a string"
    [[noreturn]] void FailExpected(const JsonValue& at, std::string_view expected) const;

    // Marks where the walk is until the scope ends.
    class Scope {
    public:
        Scope(LoadContext& context, std::string LoadContext::*part, std::string value);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& context_;
        std::string LoadContext::*part_;
        std::string previous_;
    };
    Scope ObjectScope(std::string path) { return Scope(*this, &LoadContext::objectPath_, std::move(path)); }
    Scope ComponentScope(std::string type) { return Scope(*this, &LoadContext::component_, std::move(type)); }
    Scope FieldScope(std::string name) { return Scope(*this, &LoadContext::field_, std::move(name)); }

    // A reference to another object of the same file, settled once every object exists. `assign`
    // gets the object the path names and returns an empty text, or why it can't take it.
    using Assign = std::function<std::string(GameObject&)>;
    void DeferReference(const JsonValue& at, std::string path, Assign assign);

    // Finds an object of this file by its path; nullptr when there is none.
    using Finder = std::function<GameObject*(std::string_view path)>;
    void ResolveReferences(const Finder& find);

private:
    std::string Where() const;

    [[noreturn]] void FailAt(JsonLocation at, std::string_view reason) const;

    struct PendingReference {
        JsonLocation at; // the value itself may be gone by the time references are settled
        std::string path;
        Assign assign;
        std::string objectPath, component, field;
    };

    std::string source_;
    std::string objectPath_;
    std::string component_;
    std::string field_;
    std::vector<PendingReference> pending_;
};

} // namespace engine
