#include "core/model/generic_text.h"

#include "core/base/text_rules.h"
#include "core/meta/published.h"

namespace GenericText {

bool ClassNameHas(const TPersistent* Obj, QStringView Sub) {
    return Obj && ContainsText(Obj->ClassName(), Sub);
}

} // namespace GenericText
