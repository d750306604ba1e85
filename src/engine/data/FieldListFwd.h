#pragma once

namespace engine {

// Lets a component header declare its `Describe` without pulling in the loading machinery.
template <class Owner>
class FieldList;

} // namespace engine
