#pragma once

// The widget classes the forms' headers name without needing their
// definitions.
class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;

namespace zav::ui {
class DataCombo;
class DataDropDown;
class DataGrid;
class DatePicker;
class GridModel;
}  // namespace zav::ui
