/*
 * Keeps the record list at its fixed length with one resize and registers the three example
 * components under dotted names.
 */
#include "devtools/examples/InspectorExamples.h"

namespace Examples {

void cEnumObjectList::ResizeList() { m_EnumObjectList.resize(kSize); }

}  // namespace Examples

ENG_COMPONENT_NAMED(Examples::cEnumObjectList, "Examples.cEnumObjectList", Examples_cEnumObjectList);
ENG_COMPONENT_NAMED(Examples::cGameObjectList, "Examples.cGameObjectList", Examples_cGameObjectList);
ENG_COMPONENT_NAMED(Examples::cSerializedObjectList, "Examples.cSerializedObjectList", Examples_cSerializedObjectList);
