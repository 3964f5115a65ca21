// What the outside world can rely on to find the calculator's window and its
// controls: the window class, the title (FORM1_WINDOW_CLASS, FORM1_CAPTION),
// and each control's dialog ID (GetDlgCtrlID), numbered in the order in which
// TForm1 declares its fields. All come from the window's names
// (uMain/core/form1_names.h); a name here that the table lacks does not
// compile.
#pragma once

#include "uMain/core/form1_names.h"

inline constexpr int IDC_LABEL1 = Form1ControlId("Label1");
inline constexpr int IDC_LABEL2 = Form1ControlId("Label2");
inline constexpr int IDC_EDR = Form1ControlId("edR");
inline constexpr int IDC_LABEL3 = Form1ControlId("Label3");
inline constexpr int IDC_BUTTON1 = Form1ControlId("Button1");
inline constexpr int IDC_LABEL4 = Form1ControlId("Label4");
inline constexpr int IDC_EDREAL = Form1ControlId("edReal");
inline constexpr int IDC_EDGOT = Form1ControlId("edGot");
inline constexpr int IDC_LABEL5 = Form1ControlId("Label5");
inline constexpr int IDC_EDABS = Form1ControlId("edAbs");
inline constexpr int IDC_LABEL6 = Form1ControlId("Label6");
