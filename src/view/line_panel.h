#pragma once
// The line panel, a dock: finds the modules on the line over an address range (the
// walk under a progress dialog that can stop it) and lists them with their address,
// model, firmware and state. Double-click or Enter on a row asks for that module to
// become the document's.

#include <QDockWidget>
#include <memory>
#include <vector>

#include "line/line_walk.h"

class QLabel;
class QSpinBox;
class QTableView;
class QPushButton;

namespace vantor {
class CPlimoDoc;
}

namespace vantor::gui {

class FoundModules;

class LinePanel : public QDockWidget {
    Q_OBJECT
public:
    explicit LinePanel(CPlimoDoc& document, QWidget* parent = nullptr);
    ~LinePanel() override;

    QTableView& table() const { return *table_; }
    QPushButton& findButton() const { return *find_; }
    QString stateText() const;
    void setRange(int from, int to);
    const std::vector<FoundModule>& modules() const;
    // The module of `row` is the document's now (the main window made it so).
    void markInDocument(int address);

public slots:
    // Walks the range; returns once the walk has ended or was stopped.
    void findModules();

signals:
    // The person chose the module to work with.
    void moduleChosen(const vantor::FoundModule& module);

private:
    void choose(const QModelIndex& index);

    CPlimoDoc& document_;
    QSpinBox* from_;
    QSpinBox* to_;
    QPushButton* find_;
    QTableView* table_;
    QLabel* state_;  // how the last walk ended, or why a row cannot be chosen
    std::unique_ptr<FoundModules> modules_;
};

}  // namespace vantor::gui
