/*
 * Registers the shared graphic members, the label's own fields, and SetText as a method taking the
 * new string.
 */
#include "platform/ui/Text.h"

#include "platform/ui/GraphicFields.h"

namespace garden {

GARDEN_REGISTER(Text) {
    DescribeGraphic(kind);
    kind.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold);
    kind.Method("SetText", &Text::SetText);
}

}  // namespace garden
