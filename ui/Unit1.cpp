#include "ui/Unit1.h"

#include <QString>
#include <string>
#include <string_view>

#include "assessment/Assessment.h"
#include "assessment/Verdict.h"
#include "forms/LayoutReader.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : forms::TForm(parent) {
  forms::LoadLayout(
      *this, QStringLiteral(":/ui/Unit1.layout"),
      {FORMS_FIELD(Button1), FORMS_FIELD(Button2), FORMS_FIELD(Label1), FORMS_FIELD(Edit1),
       FORMS_FIELD(Label2), FORMS_FIELD(Edit2), FORMS_FIELD(Label3), FORMS_FIELD(Edit3),
       FORMS_FIELD(Label4), FORMS_FIELD(Edit4), FORMS_FIELD(Label5), FORMS_FIELD(Edit5),
       FORMS_FIELD(Label6), FORMS_FIELD(Edit6), FORMS_FIELD(Label7), FORMS_FIELD(RadioGroup1)});
}

double TForm1::ComputeBMI() {
  const double weight = bmi::TextToDouble(Edit4->Text().toStdString());
  const double height = bmi::TextToDouble(Edit3->Text().toStdString());
  return bmi::BodyMassIndex(weight, height);
}

void TForm1::Button1Click(QObject* /*Sender*/) {
  const double bmi = ComputeBMI();
  Edit5->SetText(QString::fromStdString(bmi::BmiText(bmi)));
  const std::string_view verdict = bmi::VerdictText(bmi::BandOf(bmi));
  Edit6->SetText(QString::fromUtf8(verdict.data(), static_cast<qsizetype>(verdict.size())));
}

void TForm1::Button2Click(QObject* /*Sender*/) { Close(); }
