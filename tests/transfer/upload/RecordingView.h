// Test fake for TransferView: keeps the controls' state and every status text in the order shown.
#pragma once

#include "transfer/TransferView.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rozpisky::test {

class RecordingView : public TransferViewState {
public:
    void showStatus(const std::string& text) override {
        TransferViewState::showStatus(text);
        statuses.push_back(text);
    }
    void setCaption(const std::string& text) override {
        TransferViewState::setCaption(text);
        captions.push_back(text);
    }
    int count(const std::string& status) const {
        return static_cast<int>(std::count(statuses.begin(), statuses.end(), status));
    }

    std::vector<std::string> statuses;
    std::vector<std::string> captions;
};

} // namespace rozpisky::test
