#pragma once
// GpuResource: the back-end's side of a mesh, texture or shader.
//
// CPU objects own an opaque slot the GL back-end fills on first use, so the
// renderer needs no lookup tables keyed by addresses that may be reused. The
// null back-end leaves the slots empty.

#include <cstdint>
#include <memory>

namespace eng {

class GpuResource {
 public:
  virtual ~GpuResource() = default;
};

struct GpuSlot {
  std::unique_ptr<GpuResource> resource;
  uint64_t version = 0;  // the owner's version the resource was made from
  uint64_t context = 0;  // the GL context it was made in (a resource from an old context is remade)
  GpuSlot() = default;
  // A copy of the owner gets no GPU side: it makes its own on first use.
  GpuSlot(const GpuSlot&) {}
  GpuSlot& operator=(const GpuSlot&) {
    resource.reset();
    version = context = 0;
    return *this;
  }
  GpuSlot(GpuSlot&&) noexcept = default;
  GpuSlot& operator=(GpuSlot&&) noexcept = default;
};

}  // namespace eng
