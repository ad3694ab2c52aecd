#include "shell/project_manager_form.h"

namespace {
TProjectManagerMaker& Maker() {
    static TProjectManagerMaker M;
    return M;
}
} // namespace

void RegisterProjectManagerForm(TProjectManagerMaker AMaker) {
    Maker() = std::move(AMaker);
}

const TProjectManagerMaker* FindProjectManagerMaker() {
    return Maker() ? &Maker() : nullptr;
}

TProjectManagerForm::TProjectManagerForm(QWidget* Parent)
    : QWidget(Parent), TMessageReceiver(QStringLiteral("fProjectManager")) {
    setObjectName(QStringLiteral("fProjectManager"));
}
