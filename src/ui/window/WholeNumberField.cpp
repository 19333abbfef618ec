/*
 * Takes over each text that parses, 0 included, and ignores the rest.
 */
#include "ui/window/WholeNumberField.h"

#include "countdown/IntegerText.h"

void TWholeNumberField::Update(const std::string& text)
{
    if (const auto value = TryParseInteger(text))
        value_ = *value;
}
