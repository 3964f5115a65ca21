// Compiled, never run (tests/CMakeLists.txt): the lookups of the window's
// names, by which TForm1 binds its fields and handlers, stop the
// compilation for a name the table lacks or a kind that differs. Each PLANT
// is one such fault and must not compile, with an error that names it; with
// PLANT 0 the same uses, spelt right, compile.
#include "uMain/core/form1_names.h"

#if PLANT == 1
constexpr int Id = Form1ControlNamed("edRR", "result").id;
#elif PLANT == 2
constexpr int Id = Form1ControlNamed("edR", "edit").id;
#elif PLANT == 3
constexpr int Id = Form1ControlId("Label7");
#elif PLANT == 4
constexpr HandlerKind Kind = Form1HandlerNamed("Button1Clik", HandlerKind::Notify).kind;
#elif PLANT == 5
constexpr HandlerKind Kind = Form1HandlerNamed("Button1Click", HandlerKind::KeyPress).kind;
#elif PLANT == 6
constexpr std::string_view Text = Form1TextNamed("MakerAdress");
#else
constexpr int Id = Form1ControlNamed("edR", "result").id + Form1ControlId("Label6");
constexpr HandlerKind Kind = Form1HandlerNamed("Button1Click", HandlerKind::Notify).kind;
constexpr std::string_view Text = Form1TextNamed("MakerAddress");
#endif
