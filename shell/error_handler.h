#pragma once

#include <QString>
#include <functional>

struct TErrorRec;

// The main window's error handler: throttles the errors that reach it, recognises the two kinds that need their own
// message, hands the text on as an error report and ends the program when errors keep coming. No widgets: what it
// shows, sends and ends goes through the hooks.
struct TErrorHandlerHooks {
    std::function<double()> Now;                       // days since 1899-12-30
    std::function<bool()> Closing;                     // the main thread's closing flag (or the window's destroy)
    std::function<void(const QString&)> ShowBox;       // a plain message box
    std::function<void(const QString&, int)> ShowNote; // a note and its time in ms
    std::function<bool()> HaveReporter;                // the application-details object exists
    std::function<void(const QString& Msg, int ErrID, bool AllowContact, const QString& Email)> SendError;
    std::function<void(const QString&)> ShowErrorForm; // without the reporter: the error form, ErrorFormDone later
    std::function<void(double)> SetNextCheck;          // the next new-version check is due at once
    std::function<void(int)> Terminate;                // end the message loop with this exit code
};

class TErrorHandler {
public:
    explicit TErrorHandler(TErrorHandlerHooks Hooks);

    void GenericError(const QString& Msg) noexcept;
    // Message 11073: a silent record is reported at once and not counted.
    void HandleErr(const TErrorRec& Rec) noexcept;
    // The error form was closed: report its text with the user's contact choice.
    void ErrorFormDone(const QString& Text, bool AllowContact, const QString& Email) noexcept;

    int TotalErrorCount = 0;
    double LastErrorTime = 0;

    static constexpr int CMaxErrors = 100;
    static constexpr int CMinSeconds = 15;

private:
    TErrorHandlerHooks FHooks;
    bool FReportedOnce = false;
};

// Whole seconds between two date-times (days), as the throttle counts them.
qint64 SecondsBetween(double Later, double Earlier);
