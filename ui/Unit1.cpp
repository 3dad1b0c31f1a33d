#include "ui/Unit1.h"

#include <QString>
#include <string>
#include <string_view>

#include "assessment/Assessment.h"
#include "desktop/Announcement.h"
#include "layout/LayoutReader.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : forms::TForm(parent) {
  layout::LoadLayout(
      *this, QStringLiteral(":/ui/Unit1.layout"),
      {FORMS_FIELD(Button1), FORMS_FIELD(Button2), FORMS_FIELD(Label1), FORMS_FIELD(Edit1),
       FORMS_FIELD(Label2), FORMS_FIELD(Edit2), FORMS_FIELD(Label3), FORMS_FIELD(Edit3),
       FORMS_FIELD(Label4), FORMS_FIELD(Edit4), FORMS_FIELD(Label5), FORMS_FIELD(Edit5),
       FORMS_FIELD(Label6), FORMS_FIELD(Edit6), FORMS_FIELD(Label7), FORMS_FIELD(RadioGroup1)});
}

double TForm1::ComputeBMI() {
  // Taking a box's text changes nothing, so both are taken first; the weight's is converted
  // before the height's.
  const std::string weight = Edit4->Text().toStdString();
  const std::string height = Edit3->Text().toStdString();
  return bmi::ComputeBmi(weight, height);
}

void TForm1::Button1Click(QObject* /*Sender*/) {
  // Nothing after ComputeBMI can fail, so both boxes are written or neither.
  const bmi::Assessment a = bmi::AssessmentOf(ComputeBMI());
  Edit5->SetText(QString::fromStdString(a.bmi_text));
  Edit6->SetText(QString::fromUtf8(a.verdict.data(), static_cast<qsizetype>(a.verdict.size())));
  // The boxes change silently for a screen reader while the focus is on the button; each is
  // told with its label, as a screen reader names a box.
  desktop::Announce(Label5->Caption() + u' ' + Edit5->Text() + u' ' + Label7->Caption() + u' ' +
                    Edit6->Text());
}

void TForm1::Button2Click(QObject* /*Sender*/) { Close(); }
