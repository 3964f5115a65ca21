// What the outside world can rely on to find the calculator's window and its
// controls: the window class, the title, and each control's dialog ID
// (GetDlgCtrlID), numbered in the order in which TForm1 declares its fields.
#pragma once

#define FORM1_WINDOW_CLASS L"TForm1"
#define FORM1_CAPTION L"Relative Error"

#define IDC_LABEL1 101
#define IDC_LABEL2 102
#define IDC_EDR 103
#define IDC_LABEL3 104
#define IDC_BUTTON1 105
#define IDC_LABEL4 106
#define IDC_EDREAL 107
#define IDC_EDGOT 108
#define IDC_LABEL5 109
#define IDC_EDABS 110
#define IDC_LABEL6 111
