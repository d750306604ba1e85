/*
 * Demangles a type's name where the C++ ABI header exists; elsewhere, or when demangling fails,
 * the raw name is returned.
 */
#include "engine/core/TypeName.h"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#endif

namespace engine {

std::string DemangledTypeName(const std::type_info& type)
{
#if __has_include(<cxxabi.h>)
    int status = 0;
    // The buffer comes from malloc, so it must be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    if (status == 0 && demangled) return demangled.get();
#endif
    return type.name();
}

} // namespace engine
