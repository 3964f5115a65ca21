// The application object: one per process, made by start-up before the
// steps that make and run the window (Initialize, CreateForm, Run). It owns a hidden window of its own that receives
// the application-wide messages (end of session, settings changes, a close request), the forms, and the message loop.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "app/toolkit/form.h"
#include "app/toolkit/own_window.h"

class Application : public OwnWindow {
public:
    // Initialises OLE for this thread (and with it COM, single-threaded),
    // loads MAINICON, fixes the title, makes the hidden window. A failure
    // raises EOSError.
    Application();
    ~Application() override;

    // Takes COM for this thread (single-threaded apartment), once; the shell
    // needs it to open web addresses. OLE has started it already, so this
    // adds a reference (S_FALSE), unless OLE could not start; either way
    // COM ends only when both have let it go.
    void Initialize();
    // True: forms made from now on have no owner, so the main form has the
    // taskbar button; false: they are owned by the hidden window.
    void SetMainFormOnTaskbar(bool onTaskbar);

    // Makes a form; the first one becomes the main form. `reference` is set
    // once the form is built; a fault while building leaves it null.
    template <class FormClass>
    void CreateForm(FormClass*& reference) {
        reference = nullptr;
        auto form = std::make_unique<FormClass>();
        reference = form.get();
        AddForm(std::move(form));
    }

    // Shows the main form in the show state asked for by the launcher and
    // runs the message loop until the quit message arrives.
    void Run();
    // Ends the loop (posts the quit message with the code 0).
    void Terminate();

    HICON Icon() const { return icon_; }
    Form* MainForm() const { return mainForm_; }

private:
    LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Detached() override;
    void AddForm(std::unique_ptr<Form> form);
    void HandleOneMessage(MSG& message);
    void DestroyForms();
    void ShutDown();
    [[noreturn]] void EndSessionNow();

    // OLE for this thread, the first thing made and the last ended (also
    // when the constructor fails).
    struct OleSession {
        OleSession();
        ~OleSession();
        OleSession(const OleSession&) = delete;
        OleSession& operator=(const OleSession&) = delete;
        void End();
        bool initialized;
    };

    OleSession ole_;
    bool comInitialized_ = false;
    HICON icon_ = nullptr;
    UINT taskbarCreated_ = 0;
    std::vector<std::unique_ptr<Form>> forms_;
    Form* mainForm_ = nullptr;
    bool terminated_ = false;

    // The hidden window of the object alive now, noted when it is made and
    // forgotten when it is destroyed (Detached): a box finds its owner
    // without searching the thread's windows.
    static inline HWND hiddenWindow_ = nullptr;
    friend HWND ApplicationWindow();
};

// The hidden window of the application object; null when there is none (a
// test that builds a form alone).
HWND ApplicationWindow();

// The owner of a box: `preferred` when there is one; else the thread's
// active window; else the last active pop-up of the application window, or
// that window itself.
HWND BoxOwner(HWND preferred);
