// The small dialog behind the template row's "..." button: the project's templates, renamed or deleted.
#pragma once

#include "workbench/common/TemplateStore.h"

#include <QDialog>

class QListWidget;

namespace wb {

class TemplateManageDialog : public QDialog {
    Q_OBJECT
public:
    TemplateManageDialog(TemplateStore& store, QWidget* parent = nullptr);

    // Used by the buttons; public so scripted runs can drive the dialog without the name prompt.
    bool RenameSelected(const QString& newName);
    bool DeleteSelected();

private:
    void Refill(const QString& select = {});
    bool Commit();

    TemplateStore& store_;
    QListWidget* list_;
};

} // namespace wb
