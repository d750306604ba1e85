#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace engine {

// The compiler's name for a type, demangled where the platform's ABI allows it.
std::string DemangledTypeName(const std::type_info& type);

namespace typename_detail {
// The names people write for the common types; nullptr for every other type.
template <class T>
constexpr const char* CommonName()
{
    if constexpr (std::is_same_v<T, void>) return "void";
    else if constexpr (std::is_same_v<T, bool>) return "bool";
    else if constexpr (std::is_same_v<T, char>) return "char";
    else if constexpr (std::is_same_v<T, int>) return "int";
    else if constexpr (std::is_same_v<T, unsigned>) return "unsigned int";
    else if constexpr (std::is_same_v<T, long>) return "long";
    else if constexpr (std::is_same_v<T, long long>) return "long long";
    else if constexpr (std::is_same_v<T, float>) return "float";
    else if constexpr (std::is_same_v<T, double>) return "double";
    // Spelled out because the demangled name drags in the allocator and the ABI tag.
    else if constexpr (std::is_same_v<T, std::string>) return "std::string";
    else if constexpr (std::is_same_v<T, std::string_view>) return "std::string_view";
    else return nullptr;
}

template <class T>
constexpr bool IsSpelledOut = CommonName<std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<T>>>>() != nullptr ||
                              std::is_pointer_v<std::remove_pointer_t<std::remove_cvref_t<T>>>;
} // namespace typename_detail

// A readable name of a type for messages: "int", "std::string", "const char*", "engine::Transform*".
// Other types get the compiler's demangled name; pointers to them work even when the pointed-to
// type is only declared.
template <class T>
std::string TypeName()
{
    if constexpr (std::is_lvalue_reference_v<T>) {
        return TypeName<std::remove_reference_t<T>>() + "&";
    } else if constexpr (std::is_rvalue_reference_v<T>) {
        return TypeName<std::remove_reference_t<T>>() + "&&";
    } else if constexpr (std::is_pointer_v<T> && typename_detail::IsSpelledOut<T>) {
        return TypeName<std::remove_pointer_t<T>>() + (std::is_const_v<T> ? "* const" : "*");
    } else if constexpr (std::is_pointer_v<T> || !typename_detail::IsSpelledOut<T>) {
        return DemangledTypeName(typeid(T));
    } else if constexpr (std::is_const_v<T>) {
        return "const " + TypeName<std::remove_const_t<T>>();
    } else if constexpr (std::is_volatile_v<T>) {
        return "volatile " + TypeName<std::remove_volatile_t<T>>();
    } else {
        return typename_detail::CommonName<T>();
    }
}

} // namespace engine
