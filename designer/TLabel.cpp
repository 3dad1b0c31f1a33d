/*
 * Maps the label's Color between its colour and Designer's identifier.
 */
#include "designer/TLabel.h"

#include "designer/ColorIdent.h"

QByteArray TLabel::ColorIdent() const { return forms_designer::IdentOf(Color()); }

void TLabel::SetColorIdent(const QByteArray& ident) {
  forms_designer::SetColorByIdent(*this, ident);
}
