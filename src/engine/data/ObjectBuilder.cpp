/*
 * Turns object descriptions into live game objects, and copies live ones. Building runs as Build,
 * then ResolveReferences, then Activate, with Discard in place of Activate after a failure; tops_
 * carries the top objects and their wanted active flags between these calls. A template named in a
 * description is built by a nested builder with its own context, and the description's other keys
 * are then laid over the result. Clone works apart from that sequence: it makes the whole
 * hierarchy first, copies component fields second, and sets the copy's active flag last.
 */
#include "engine/data/ObjectBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/JsonError.h"
#include "engine/data/Resources.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <typeindex>

namespace engine {

namespace {
// The keys an object description may have, each found in one walk over its members.
struct ObjectKeys {
    // Null means the key is absent. The pointers lead into the description, so they must not
    // outlive it.
    const JsonValue* name = nullptr;
    const JsonValue* tag = nullptr;
    const JsonValue* layer = nullptr;
    const JsonValue* active = nullptr;
    const JsonValue* position = nullptr;
    const JsonValue* rotation = nullptr;
    const JsonValue* scale = nullptr;
    const JsonValue* components = nullptr;
    const JsonValue* children = nullptr;
    const JsonValue* templatePath = nullptr;
    const JsonValue* rect = nullptr;
};

// Ties each key to the slot it fills, so one loop can serve them all. A new key needs a slot
// above, an entry here with the array size raised, and a mention in the message of ReadObjectKeys.
constexpr std::array<std::pair<std::string_view, const JsonValue* ObjectKeys::*>, 11> kObjectKeys{{
    {"name", &ObjectKeys::name},
    {"tag", &ObjectKeys::tag},
    {"layer", &ObjectKeys::layer},
    {"active", &ObjectKeys::active},
    {"position", &ObjectKeys::position},
    {"rotation", &ObjectKeys::rotation},
    {"scale", &ObjectKeys::scale},
    {"components", &ObjectKeys::components},
    {"children", &ObjectKeys::children},
    {"template", &ObjectKeys::templatePath},
    {"rect", &ObjectKeys::rect},
}};

// The first of a repeated key counts, as with JsonValue::Find.
ObjectKeys ReadObjectKeys(const JsonValue& description, LoadContext& context)
{
    ObjectKeys keys;
    for (const auto& [key, value] : description.members()) {
        const auto known = std::find_if(kObjectKeys.begin(), kObjectKeys.end(),
                                        [&key](const auto& entry) { return entry.first == key; });
        if (known == kObjectKeys.end()) {
            context.Fail(value, fmt::format("unknown key '{}' (an object has {})", key,
                                            "name, tag, layer, active, position, rotation, scale, components, "
                                            "children, template, rect"));
        }
        // A reference to the slot itself, so the assignment below writes into keys; a slot that is
        // already filled is left alone.
        const JsonValue*& slot = keys.*(known->second);
        if (!slot) slot = &value;
    }
    return keys;
}

const std::vector<FieldInfo>& RectFields()
{
    // Described once, on the first call, and shared by reading, error texts and cloning. The
    // references and pointers handed out stay valid because the list is never changed.
    static const std::vector<FieldInfo> fields = DescribeFields<RectTransform>();
    return fields;
}

std::string RectFieldNames()
{
    std::string names;
    for (const FieldInfo& field : RectFields()) names += (names.empty() ? "" : ", ") + field.name;
    return names;
}

// Sets the listed layout values of an interface object's rectangle.
void ReadRect(const JsonValue& rect, RectTransform& transform, LoadContext& context)
{
    if (!rect.IsObject()) context.FailExpected(rect, "an object of rectangle values (" + RectFieldNames() + ")");
    // Only listed values are written, so an instance can change one value of its template's
    // rectangle and keep the rest.
    for (const auto& [key, value] : rect.members()) {
        // Failures name the nested key in full, as in field 'rect.pivot'.
        auto fieldScope = context.FieldScope("rect." + key);
        const FieldInfo* field = nullptr;
        for (const FieldInfo& candidate : RectFields())
            if (candidate.name == key) field = &candidate;
        if (!field) context.Fail(value, fmt::format("unknown rectangle value (a rect has {})", RectFieldNames()));
        field->read(&transform, value, context);
    }
}

// A key that must hold a string when present.
const JsonValue* StringMember(const JsonValue* value, LoadContext& context)
{
    // A missing key passes through as null, so the caller can still tell "absent" from "present
    // and a string".
    if (value && !value->IsString()) context.FailExpected(*value, "a string");
    return value;
}
} // namespace

GameObject& ObjectBuilder::Build(const JsonValue& description, Transform* parent)
{
    // The path starts empty even when there is a parent: paths in messages begin at the described
    // object, not at whatever it is attached to.
    return BuildObject(description, parent, "", true);
}

GameObject& ObjectBuilder::BuildObject(const JsonValue& description, Transform* parent, const std::string& parentPath,
                                       bool top)
{
    // The order below matters: the object must exist before its keys can be applied, a template's
    // values must be in place before they are overridden, and children need the finished path and
    // transform of their parent.
    if (!description.IsObject()) context_.FailExpected(description, "an object description");
    const ObjectKeys keys = ReadObjectKeys(description, context_);

    const JsonValue* nameValue = StringMember(keys.name, context_);
    const JsonValue* templateValue = StringMember(keys.templatePath, context_);
    std::string name = nameValue ? nameValue->AsString() : "";
    // With parentPath "Player" and name "Camera" this gives "Player/Camera"; a top object's path
    // is just its name.
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // A provisional location for failures while the object is being made; pathScope takes over
    // once the final name is known.
    auto objectScope = context_.ObjectScope(path.empty() ? "(unnamed)" : path);

    // Interface objects get a rectangle transform, and so does everything built inside one.
    const JsonValue* rectValue = keys.rect;
    const bool interfaceObject = rectValue || RectTransform::Of(parent);

    bool active = true;
    GameObject* object = nullptr;
    if (templateValue) {
        // active comes back holding the template root's own flag, which stands unless this
        // description has an "active" key.
        object = &BuildFromTemplate(*templateValue, parent, top, active);
        // Without a name of its own the instance keeps the template root's, and the path is put
        // together again so that children and messages use it.
        if (!nameValue) {
            name = object->name();
            path = parentPath.empty() ? name : parentPath + "/" + name;
        }
        object->SetName(name);
    } else {
        const std::string objectName = name.empty() ? "GameObject" : name;
        object = interfaceObject ? GameObject::CreateWith<RectTransform>(objectName, parent)
                                 : GameObject::Create(objectName, parent);
        // Held asleep until everything is built; children sleep because their top does.
        if (top) object->SetActive(false);
    }
    auto pathScope = context_.ObjectScope(path);
    // Registered before anything else can fail, so that Discard finds a half-built top too.
    const std::size_t topIndex = tops_.size();
    if (top) tops_.push_back({Ref<GameObject>(object), true});

    // From here on the keys apply alike to a new object and to a template instance. An absent key
    // leaves the current value, whether that is a default or the template's.
    if (const JsonValue* tag = StringMember(keys.tag, context_)) object->SetTag(tag->AsString());
    if (const JsonValue* layer = keys.layer) {
        int number = 0;
        FieldCodec<int>::Read(*layer, number, context_);
        // Both ends are allowed: 0 and 31 pass, -1 and 32 fail.
        if (number < 0 || number > 31) context_.Fail(*layer, fmt::format("layer {} is outside 0-31", number));
        object->SetLayer(number);
    }
    if (const JsonValue* value = keys.active) FieldCodec<bool>::Read(*value, active, context_);

    Transform& transform = object->transform();
    if (rectValue) {
        // A new object with a "rect" was created with a RectTransform, so this can only come out
        // null for a template instance.
        auto* rect = RectTransform::Of(&transform);
        if (!rect) context_.Fail(*rectValue, "the template's root is not an interface object, so it has no rect");
        ReadRect(*rectValue, *rect, context_);
    }
    if (const JsonValue* value = keys.position) {
        // The parent decides, not the object: an interface object whose parent has no rectangle
        // may still be given a position.
        if (RectTransform::Of(transform.parent()))
            context_.Fail(*value, "an interface element is placed by its rect (anchoredPosition), not by a position");
        Vector3 position;
        FieldCodec<Vector3>::Read(*value, position, context_);
        transform.SetLocalPosition(position);
    }
    if (const JsonValue* value = keys.rotation) {
        Quaternion rotation;
        FieldCodec<Quaternion>::Read(*value, rotation, context_);
        transform.SetLocalRotation(rotation);
    }
    if (const JsonValue* value = keys.scale) {
        Vector3 scale;
        // A single number scales all axes alike, so 2 becomes (2, 2, 2); anything else is read as
        // a vector.
        if (value->IsNumber()) {
            float uniform = 1.0f;
            FieldCodec<float>::Read(*value, uniform, context_);
            scale = Vector3(uniform, uniform, uniform);
        } else {
            FieldCodec<Vector3>::Read(*value, scale, context_);
        }
        transform.SetLocalScale(scale);
    }

    if (const JsonValue* components = keys.components) ApplyComponents(*components, *object);

    if (const JsonValue* children = keys.children) {
        if (!children->IsArray()) context_.FailExpected(*children, "an array of object descriptions");
        // The children are not tops: they get no entry in tops_, and are reached through the top
        // they hang under.
        for (const JsonValue& child : children->items()) BuildObject(child, &transform, path, false);
    }

    // A top only records its flag for Activate to apply. A child can take its flag at once,
    // because the sleeping top above keeps it from waking.
    if (top) tops_[topIndex].active = active;
    else object->SetActive(active);
    return *object;
}

GameObject& ObjectBuilder::BuildFromTemplate(const JsonValue& templatePath, Transform* parent, bool top, bool& active)
{
    // Held for the whole function, so the asset being read stays alive even if the resource cache
    // is cleared meanwhile.
    Prefab prefab;
    try {
        prefab = Resources::LoadPrefab(templatePath.AsString());
    } catch (const JsonError& error) {
        // Reported again at the place that names the template, with the inner text kept, so the
        // author sees both the referring file and the broken one.
        context_.Fail(templatePath, fmt::format("template '{}' is broken: {}", templatePath.AsString(), error.what()));
    }
    if (!prefab) context_.Fail(templatePath, fmt::format("no template at '{}'", templatePath.AsString()));

    // The template's own references are settled within the template, by its own paths.
    LoadContext templateContext(prefab.asset().source);
    ObjectBuilder templateBuilder(templateContext, Paths::FromTemplateRoot);
    GameObject* object = nullptr;
    try {
        object = &templateBuilder.Build(prefab.asset().root, parent);
        // Settled before the caller applies any override, so a reference set by the instance comes
        // later and replaces the template's.
        templateBuilder.ResolveReferences();
    } catch (...) {
        // The instance isn't in this builder's tops_ yet, so the nested builder has to destroy it
        // before the error travels on.
        templateBuilder.Discard();
        throw;
    }
    // The nested builder made exactly one top, so the front entry is this instance.
    active = templateBuilder.tops_.front().active;
    // Under this builder's top the instance sleeps with it; as a top itself it stays held.
    if (!top) object->SetActive(false);
    return *object;
}

void ObjectBuilder::ApplyComponents(const JsonValue& components, GameObject& object)
{
    if (!components.IsArray()) context_.FailExpected(components, "an array of components");
    for (const JsonValue& description : components.items()) {
        if (!description.IsObject()) context_.FailExpected(description, "a component description");
        const JsonValue* typeValue = description.Find("type");
        if (!typeValue) context_.Fail(description, "a component needs a \"type\"");
        if (!typeValue->IsString()) context_.FailExpected(*typeValue, "a component type name");
        const std::string& typeName = typeValue->AsString();
        if (typeName == "Transform")
            context_.Fail(*typeValue, "position, rotation and scale are keys of the object, not a component");
        const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
        if (!type) context_.Fail(*typeValue, fmt::format("unknown component '{}'", typeName));
        // Opened only once the type is known; the failures above are located by object alone.
        auto componentScope = context_.ComponentScope(typeName);

        // In a template instance a listed component of the template's is overridden, not added.
        Component* component = nullptr;
        for (const auto& existing : object.components()) {
            const Component& candidate = *existing;
            // The exact type has to match; a component of a derived class doesn't count.
            // Components added earlier in this loop are found too, so listing a type twice sets
            // fields on the same component and doesn't add a second.
            if (std::type_index(typeid(candidate)) == type->type) component = existing.get();
        }
        if (!component) component = object.AttachComponent(type->create());
        ApplyFields(description, *type, *component);
    }
}

void ObjectBuilder::ApplyFields(const JsonValue& description, const ComponentType& type, Component& component)
{
    // Fields are set in file order, and those not listed keep the value they have, be it the
    // component's default or the template's.
    for (const auto& [key, value] : description.members()) {
        if (key == "type") continue;
        auto fieldScope = context_.FieldScope(key);
        // Taken care of ahead of the type's own fields, so a registered field with this name would
        // not be reached.
        if (key == "enabled") {
            auto* behaviour = component.AsBehaviour();
            if (!behaviour) context_.Fail(value, "only behaviours can be enabled or disabled");
            bool enabled = true;
            FieldCodec<bool>::Read(value, enabled, context_);
            behaviour->SetEnabled(enabled);
            continue;
        }
        const FieldInfo* field = type.FindField(key);
        if (!field) context_.Fail(value, fmt::format("unknown field (the fields of {} are: {})", type.name, type.FieldNames()));
        field->read(&component, value, context_);
    }
}

GameObject* ObjectBuilder::FindByPath(std::string_view path) const
{
    if (tops_.empty()) return nullptr;
    // A template's root goes unnamed in paths: "Camera/Muzzle" is looked up directly below it.
    if (paths_ == Paths::FromTemplateRoot) {
        GameObject* root = tops_.front().object.get();
        if (!root) return nullptr;
        if (path.empty() || path == ".") return root;
        Transform* found = root->transform().Find(path);
        return found ? &found->gameObject() : nullptr;
    }
    const auto slash = path.find('/');
    // For "Player/Camera" first is "Player" and "Camera" is looked up below that top. Without a
    // slash, substr takes the whole path and the top itself is the answer.
    const std::string_view first = path.substr(0, slash);
    for (const Top& top : tops_) {
        GameObject* root = top.object.get();
        if (!root || root->name() != first) continue;
        if (slash == std::string_view::npos) return root;
        // A miss doesn't end the search, since another top may have the same name and hold the
        // rest of the path.
        if (Transform* found = root->transform().Find(path.substr(slash + 1))) return &found->gameObject();
    }
    return nullptr;
}

void ObjectBuilder::ResolveReferences()
{
    context_.ResolveReferences([this](std::string_view path) { return FindByPath(path); });
}

void ObjectBuilder::Activate()
{
    // Emptied before anything wakes: SetActive can run behaviours, and the loop must not depend on
    // a member they might reach. A Discard afterwards finds nothing to destroy.
    const auto tops = std::move(tops_);
    tops_.clear();
    for (const Top& top : tops)
        if (top.object) top.object->SetActive(top.active);
}

void ObjectBuilder::Discard()
{
    // Only tops need destroying, as their children go with them. The list is left empty, so a
    // second call does nothing.
    const auto tops = std::move(tops_);
    tops_.clear();
    for (const Top& top : tops) Object::DestroyImmediate(top.object.get());
}

GameObject& ObjectBuilder::Clone(const GameObject& original, Transform* parent, const glm::vec3* position,
                                 const glm::quat* rotation)
{
    CloneContext clones;
    std::vector<std::pair<const Component*, Component*>> copies;
    // Returns with the top copy asleep, clones knowing which copy stands for which original, and
    // copies listing the component pairs still to be filled.
    GameObject& copy = CloneObject(original, parent, clones, copies, true);
    // Fields are taken over once every copy exists, so that references can be pointed into the copy.
    for (const auto& [from, to] : copies) {
        // Not null here: CloneObject puts a pair in copies only after finding its type in the
        // registry.
        const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*from)));
        for (const FieldInfo& field : type->fields) field.copy(from, to, clones);
        // The copy was created from the registry entry for the source's exact type, so one check
        // on the source is enough for both.
        if (const auto* behaviour = dynamic_cast<const Behaviour*>(from))
            static_cast<Behaviour*>(to)->SetEnabled(behaviour->enabled());
    }
    if (position) copy.transform().SetPosition(*position);
    if (rotation) copy.transform().SetRotation(*rotation);
    // Last on purpose: this may wake the copy, which by now has its fields, references and place.
    copy.SetActive(original.activeSelf());
    return copy;
}

GameObject& ObjectBuilder::CloneObject(const GameObject& original, Transform* parent, CloneContext& clones,
                                       std::vector<std::pair<const Component*, Component*>>& copies, bool top)
{
    const Transform& from = original.transform();
    const auto* fromRect = RectTransform::Of(&from);
    GameObject& copy = fromRect ? *GameObject::CreateWith<RectTransform>(original.name(), parent)
                                : *GameObject::Create(original.name(), parent);
    if (fromRect) {
        auto* toRect = static_cast<RectTransform*>(&copy.transform());
        for (const FieldInfo& field : RectFields()) field.copy(fromRect, toRect, clones);
    }
    // The top copy sleeps until its fields are in; the rest sleep because it does.
    if (top) copy.SetActive(false);
    copy.SetTag(original.tag());
    copy.SetLayer(original.layer());
    copy.transform().SetLocalPosition(from.localPosition());
    copy.transform().SetLocalRotation(from.localRotation());
    copy.transform().SetLocalScale(from.localScale());
    // Object and transform are mapped separately, so that a reference held as either type can be
    // redirected.
    clones.Map(original, copy);
    clones.Map(from, copy.transform());

    for (const auto& component : original.components()) {
        const Component& source = *component;
        // The copy got its transform when it was created; attaching another would give it two.
        if (&source == &from) continue;
        const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(source)));
        if (!type) {
            // One type that can't be copied doesn't stop the rest. It gets no entry in clones or
            // copies, so the second pass never sees it.
            Log::Error("The copy of '{}' lacks its {}: that component can't be copied", original.name(),
                       DemangledTypeName(typeid(source)));
            continue;
        }
        // Holds only its defaults for now; Clone fills it in after the whole hierarchy exists.
        Component* added = copy.AttachComponent(type->create());
        clones.Map(*component, *added);
        copies.emplace_back(component.get(), added);
    }
    for (const Transform* child : from.children()) {
        GameObject& childCopy = CloneObject(child->gameObject(), &copy.transform(), clones, copies, false);
        // Restores the child's own flag, which wakes nothing while the top copy is inactive.
        childCopy.SetActive(child->gameObject().activeSelf());
    }
    return copy;
}

} // namespace engine
