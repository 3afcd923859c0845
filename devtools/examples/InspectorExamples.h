#pragma once
// Sample components of the inspector's list tools: lists of plain records and of
// scene objects, as a scene file sets them. cEnumObjectList keeps exactly three
// records: extra ones are dropped from the end, missing ones are added empty.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace Examples {

struct cEnumObject {
  int m_Integer = 0;
  float m_FloatintPoint = 0.0f;
  eng::Ref<eng::GameObject> m_GameObject;
  template <class V> void Describe(V& v) {
    v("m_Integer", m_Integer);
    v("m_FloatintPoint", m_FloatintPoint);
    v("m_GameObject", m_GameObject);
  }
};
struct cSerializedObject : cEnumObject {};

class cEnumObjectList : public eng::Component {
 public:
  static constexpr size_t kSize = 3;
  std::vector<cEnumObject> m_EnumObjectList;
  void Awake() override { ResizeList(); }
  void ResizeList();
  template <class V> void Describe(V& v) { v("m_EnumObjectList", m_EnumObjectList); }
};

class cGameObjectList : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> m_GameObjectList;
  template <class V> void Describe(V& v) { v("m_GameObjectList", m_GameObjectList); }
};

class cSerializedObjectList : public eng::Component {
 public:
  std::vector<cSerializedObject> m_SerializedObjectList;
  template <class V> void Describe(V& v) { v("m_SerializedObjectList", m_SerializedObjectList); }
};

}  // namespace Examples
