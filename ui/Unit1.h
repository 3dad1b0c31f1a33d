// The main window: a form built from its stored layout (Unit1.ui), with the controls bound to
// the fields below by name and the two buttons' clicks bound to the handlers the layout names.
#pragma once

#include <QObject>
#include <QWidget>

#include "forms/TButton.h"
#include "forms/TEdit.h"
#include "forms/TForm.h"
#include "forms/TLabel.h"
#include "forms/TRadioGroup.h"

class TForm1 : public forms::TForm {
  Q_OBJECT

 public:
  // Builds the window from its layout and fits it to the screen; the window is hidden when the
  // constructor returns. A broken layout raises forms::EReadError.
  explicit TForm1(QWidget* parent = nullptr);

  // Owned by the window; set while the layout is loaded.
  forms::TButton* Button1 = nullptr;
  forms::TButton* Button2 = nullptr;
  forms::TLabel* Label1 = nullptr;
  forms::TEdit* Edit1 = nullptr;
  forms::TLabel* Label2 = nullptr;
  forms::TEdit* Edit2 = nullptr;
  forms::TLabel* Label3 = nullptr;
  forms::TEdit* Edit3 = nullptr;  // height in metres
  forms::TLabel* Label4 = nullptr;
  forms::TEdit* Edit4 = nullptr;  // weight in kilograms
  forms::TLabel* Label5 = nullptr;
  forms::TEdit* Edit5 = nullptr;  // the BMI
  forms::TLabel* Label6 = nullptr;
  forms::TEdit* Edit6 = nullptr;  // the verdict
  forms::TLabel* Label7 = nullptr;
  forms::TRadioGroup* RadioGroup1 = nullptr;

  // Weight ÷ height² from Edit4 and Edit3, the weight converted first (bmi::ComputeBmi). Raises
  // the conversion and arithmetic errors of the assessment.
  double ComputeBMI();

 public slots:
  // Writes the BMI's text into Edit5, then its verdict into Edit6 (bmi::AssessmentOf), and has
  // screen readers announce both, as the boxes show them, each after its label's caption
  // ("BMI= 22.8571428571429 評語: 您的體重屬於正常"), with the focus left where it is
  // (desktop::Announce). An error leaves at once, with neither box touched and nothing announced.
  void Button1Click(QObject* Sender);
  // The window's close request, the same as the title bar's close box.
  void Button2Click(QObject* Sender);
};

// The one instance; the application creates it at start-up and owns it.
extern TForm1* Form1;
