/*
 * Sets an edit field's background or text colour by copying its palette, changing one role in
 * several colour groups, and writing the palette back to the field.
 */
#include "components/fieldcolors.h"

#include <QPalette>

namespace mirelo {

void SetFieldColor(QWidget& field, const QColor& color) {
  QPalette pal = field.palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) pal.setColor(group, QPalette::Base, color);
  field.setPalette(pal);
}

void SetFieldFontColor(QWidget& field, const QColor& color) {
  QPalette pal = field.palette();
  for (auto group : {QPalette::Active, QPalette::Inactive}) pal.setColor(group, QPalette::Text, color);
  field.setPalette(pal);
}

}  // namespace mirelo
