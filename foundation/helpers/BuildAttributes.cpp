/*
 * Collects build declarations in one process-wide list and renders them as JSON. Declare appends
 * during static initialisation, All returns a copy sorted by class name, and ToJson groups that
 * copy by class and adds the screenshot sizes. The list itself stays in registration order.
 */
#include "foundation/helpers/BuildAttributes.h"

#include <algorithm>

namespace Ventrix::Base::Helpers {

namespace {
// Filled during static initialisation, from any translation unit: a function-local
// list is made before its first use.
std::vector<DeclaredBuildAttribute>& Declared() {
  static std::vector<DeclaredBuildAttribute> list;
  return list;
}

// False for every type, yet dependent on the template argument, so the static_assert that uses it
// fires only if its branch is instantiated. A plain false could stop the build even when every
// type is handled.
template <class> constexpr bool kAlways = false;

// The branch is chosen at compile time for each alternative of the variant. Adding an alternative
// without a branch here breaks the build instead of giving an empty description.
nlohmann::ordered_json Describe(const BuildAttribute& attribute) {
  return std::visit(
      [](const auto& a) -> nlohmann::ordered_json {
        using T = std::decay_t<decltype(a)>;
        nlohmann::ordered_json j;
        if constexpr (std::is_same_v<T, AdditionalAndroidPermissionAttribute>) {
          j["attribute"] = "AdditionalAndroidPermissionAttribute";
          j["PermissionName"] = a.PermissionName;
        } else if constexpr (std::is_same_v<T, AdditionalIOSApplicationTargetFlagAttribute>) {
          j["attribute"] = "AdditionalIOSApplicationTargetFlagAttribute";
          j["FlagsName"] = a.FlagsName;
          j["Item"] = a.Item;
        } else if constexpr (std::is_same_v<T, AdditionalIOSFrameworkDependencyAttribute>) {
          j["attribute"] = "AdditionalIOSFrameworkDependencyAttribute";
          j["FrameworkName"] = a.FrameworkName;
          j["Weak"] = a.Weak;
        } else if constexpr (std::is_same_v<T, AdditionalIOSLibraryDependencyAttribute>) {
          j["attribute"] = "AdditionalIOSLibraryDependencyAttribute";
          j["LibraryName"] = a.LibraryName;
        } else if constexpr (std::is_same_v<T, AdditionalLSApplicationQuerySchemeAttribute>) {
          j["attribute"] = "AdditionalLSApplicationQuerySchemeAttribute";
          j["SchemeName"] = a.SchemeName;
        } else if constexpr (std::is_base_of_v<AbstractIOSAssociatedDomainAttribute, T>) {
          // The three domain forms have the same fields, so only the name written here tells them
          // apart in the output.
          j["attribute"] = std::is_same_v<T, IOSAssociatedDomainAttribute>              ? "IOSAssociatedDomainAttribute"
                           : std::is_same_v<T, IOSDevelopmentAssociatedDomainAttribute> ? "IOSDevelopmentAssociatedDomainAttribute"
                                                                                        : "IOSStoreAssociatedDomainAttribute";
          j["Service"] = a.Service;
          j["Domain"] = a.Domain;
        } else {
          static_assert(kAlways<T>, "a build attribute without a description");
        }
        return j;
      },
      attribute);
}
}  // namespace

bool BuildAttributes::Declare(std::string className, BuildAttribute attribute) {
  Declared().push_back({std::move(className), std::move(attribute)});
  // The constant result gives the macro something to initialise a static bool with, and that
  // initialisation is what runs the call.
  return true;
}

std::vector<DeclaredBuildAttribute> BuildAttributes::All() {
  // Static initialisation runs in link order; the list is ordered by class. (The
  // descriptors are read-only, so the order is found on pointers.)
  std::vector<const DeclaredBuildAttribute*> order;
  for (const DeclaredBuildAttribute& d : Declared()) order.push_back(&d);
  // The sort has to be stable: two declarations of one class compare equal and must keep the order
  // in which they were declared.
  std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) { return a->className < b->className; });
  std::vector<DeclaredBuildAttribute> out;
  for (const DeclaredBuildAttribute* d : order) out.push_back(*d);
  return out;
}

nlohmann::ordered_json BuildAttributes::ToJson() {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  // The first push_back on a new key turns its null value into an array, so a class with two
  // declarations gets one key holding two objects. The ordered JSON type keeps keys as inserted,
  // which preserves the class order from All.
  for (const DeclaredBuildAttribute& d : All()) j[d.className].push_back(Describe(d.attribute));
  nlohmann::ordered_json sizes = nlohmann::ordered_json::array();
  for (const auto& s : FastlaneScreenshotConfig::GrabSizes) sizes.push_back({s.width, s.height});
  // This key shares the top level with the class names, so no class may declare attributes under
  // the same name: its value would be an array, which cannot be indexed by a string.
  j["FastlaneScreenshotConfig"]["GrabSizes"] = sizes;
  return j;
}

}  // namespace Ventrix::Base::Helpers
