/*
 * Drives the application through initialise, create Form1, run, then destroy the forms, in that
 * order.
 */
#include "app/MainProgram.h"

#include "forms/TApplication.h"
#include "ui/Unit1.h"

namespace app {

void MainProgram() {
  using forms::Application;
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->Run();
  Application->DestroyForms();
}

}  // namespace app
