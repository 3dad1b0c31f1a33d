/*
 * Maps the edit box's Color between its colour and Designer's identifier.
 */
#include "designer/TEdit.h"

#include "designer/ColorIdent.h"

QByteArray TEdit::ColorIdent() const { return forms_designer::IdentOf(Color()); }

void TEdit::SetColorIdent(const QByteArray& ident) {
  forms_designer::SetColorByIdent(*this, ident);
}
