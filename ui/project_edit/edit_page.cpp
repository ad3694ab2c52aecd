#include "ui/project_edit/edit_page.h"

#include <map>

namespace {

std::map<int, TEditPageFactory>& PageFactories() {
    static std::map<int, TEditPageFactory> Factories;
    return Factories;
}

} // namespace

void RegisterEditPage(TEditTabID Tab, TEditPageFactory Factory) {
    PageFactories()[int(Tab)] = std::move(Factory);
}

const TEditPageFactory* FindEditPage(TEditTabID Tab) {
    auto It = PageFactories().find(int(Tab));
    return It == PageFactories().end() || !It->second ? nullptr : &It->second;
}

TDataSourcePageFactory& DataSourcePageFactory() {
    static TDataSourcePageFactory Factory;
    return Factory;
}
