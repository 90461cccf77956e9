// The calculator's key panel: the 28 keys and the memory indicator at their fixed pixel places.
#pragma once

#include "calculator/CalcKeys.h"

#include <QWidget>

#include <map>

class QLabel;

namespace rozpisky {

class TNumoCalcButton;

// Holds no calculator state: a tap on a key is reported through keyTapped(), and the window that owns the panel
// (TNumoCalculatorForm) passes it to the engine and shows the engine's memory indicator through
// setMemoryIndicator(). The keys and the memory indicator ("MemoryIndicator") sit exactly where CalcKeys places
// them, in panel pixels; the panel has the fixed size kSize.
class TNumoCalculatorPanel : public QWidget {
    Q_OBJECT
public:
    // Large enough for the widest row (the "C" key ends at 235) and the lowest row (ends at 126), with a margin.
    static constexpr int kWidth = 242;
    static constexpr int kHeight = 132;

    // decimalSeparator: caption of the decimal-point key.
    TNumoCalculatorPanel(char decimalSeparator, QWidget* parent);

    // The key of a kind; every kind 1 to 28 has one.
    TNumoCalcButton* key(CalcKeyKind kind) const;
    // The text of the memory indicator ("M" or empty).
    void setMemoryIndicator(const QString& text);
    QString memoryIndicator() const;

signals:
    // A key was tapped (clicked with the pointer, or clicked in code).
    void keyTapped(rozpisky::CalcKeyKind kind);

private:
    std::map<CalcKeyKind, TNumoCalcButton*> keys_;
    QLabel* memoryIndicator_ = nullptr;
};

} // namespace rozpisky
