#pragma once
// Build-time declarations of the framework. Classes declare what the generated
// platform projects need for them (a permission, a system framework to link, an
// associated domain); tooling reads the declarations from the built program
// (`crowdgame --build-attributes` prints them as JSON) and the running game never
// does. Each descriptor keeps its constructor arguments in read-only fields of
// the same names.
//
//   VENTRIX_BUILD_ATTRIBUTE(PlatformUtils, AdditionalIOSFrameworkDependencyAttribute("LinkPresentation", true));
//
// FastlaneScreenshotConfig::GrabSizes lists the screen sizes store screenshots are
// taken at; scripts/screens takes the docs screenshots at their shapes.

#include <array>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace Ventrix::Base::Helpers {

struct AdditionalAndroidPermissionAttribute {
  explicit AdditionalAndroidPermissionAttribute(std::string permissionName) : PermissionName(std::move(permissionName)) {}
  const std::string PermissionName;  // an Android permission the app must request
};

struct AdditionalIOSApplicationTargetFlagAttribute {
  AdditionalIOSApplicationTargetFlagAttribute(std::string flagsName, std::string item)
      : FlagsName(std::move(flagsName)), Item(std::move(item)) {}
  const std::string FlagsName;  // a build flag of another platform's project
  const std::string Item;
};

struct AdditionalIOSFrameworkDependencyAttribute {
  AdditionalIOSFrameworkDependencyAttribute(std::string frameworkName, bool weak)
      : FrameworkName(std::move(frameworkName)), Weak(weak) {}
  const std::string FrameworkName;  // a system framework to link in another platform's project
  const bool Weak;                  // linked weakly
};

struct AdditionalIOSLibraryDependencyAttribute {
  explicit AdditionalIOSLibraryDependencyAttribute(std::string libraryName) : LibraryName(std::move(libraryName)) {}
  const std::string LibraryName;  // a system library to link in another platform's project
};

struct AdditionalLSApplicationQuerySchemeAttribute {
  explicit AdditionalLSApplicationQuerySchemeAttribute(std::string schemeName) : SchemeName(std::move(schemeName)) {}
  const std::string SchemeName;  // a URL scheme the app may query on another platform
};

// An associated domain; used only through its three concrete forms.
struct AbstractIOSAssociatedDomainAttribute {
  const std::string Service;
  const std::string Domain;

 protected:
  AbstractIOSAssociatedDomainAttribute(std::string service, std::string domain)
      : Service(std::move(service)), Domain(std::move(domain)) {}
};
struct IOSAssociatedDomainAttribute : AbstractIOSAssociatedDomainAttribute {
  IOSAssociatedDomainAttribute(std::string service, std::string domain)
      : AbstractIOSAssociatedDomainAttribute(std::move(service), std::move(domain)) {}
};
struct IOSDevelopmentAssociatedDomainAttribute : AbstractIOSAssociatedDomainAttribute {
  IOSDevelopmentAssociatedDomainAttribute(std::string service, std::string domain)
      : AbstractIOSAssociatedDomainAttribute(std::move(service), std::move(domain)) {}
};
struct IOSStoreAssociatedDomainAttribute : AbstractIOSAssociatedDomainAttribute {
  IOSStoreAssociatedDomainAttribute(std::string service, std::string domain)
      : AbstractIOSAssociatedDomainAttribute(std::move(service), std::move(domain)) {}
};

using BuildAttribute =
    std::variant<AdditionalAndroidPermissionAttribute, AdditionalIOSApplicationTargetFlagAttribute,
                 AdditionalIOSFrameworkDependencyAttribute, AdditionalIOSLibraryDependencyAttribute,
                 AdditionalLSApplicationQuerySchemeAttribute, IOSAssociatedDomainAttribute,
                 IOSDevelopmentAssociatedDomainAttribute, IOSStoreAssociatedDomainAttribute>;

struct DeclaredBuildAttribute {
  std::string className;  // the class that carries it
  BuildAttribute attribute;
};

class BuildAttributes {
 public:
  // Called by VENTRIX_BUILD_ATTRIBUTE at static initialisation; returns true.
  static bool Declare(std::string className, BuildAttribute attribute);
  // Every declaration, in class-name order, each class's in declaration order.
  static std::vector<DeclaredBuildAttribute> All();
  // { "<class>": [ { "attribute": "<name>", "<field>": value, ... } ], ... } and
  // "FastlaneScreenshotConfig": { "GrabSizes": [[w, h], ...] }.
  static nlohmann::ordered_json ToJson();
};

struct FastlaneScreenshotConfig {
  struct sSize {
    int width, height;  // [Unit: px]
  };
  // The store screenshot sizes, in this order.
  static constexpr std::array<sSize, 4> GrabSizes{{{1242, 2208}, {1242, 2688}, {1290, 2796}, {2048, 2732}}};
};

}  // namespace Ventrix::Base::Helpers

#define VENTRIX_BUILD_ATTRIBUTE_CAT2(a, b) a##b
#define VENTRIX_BUILD_ATTRIBUTE_CAT(a, b) VENTRIX_BUILD_ATTRIBUTE_CAT2(a, b)
#define VENTRIX_BUILD_ATTRIBUTE(CLASS, ...)                                                           \
  [[maybe_unused]] static const bool VENTRIX_BUILD_ATTRIBUTE_CAT(s_buildAttribute_, __LINE__) =      \
      ::Ventrix::Base::Helpers::BuildAttributes::Declare(#CLASS, ::Ventrix::Base::Helpers::__VA_ARGS__)
