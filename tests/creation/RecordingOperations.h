// A stand-in for the main window: logs every operation a command performs,
// in order, as text ("showMessage(Done!)", "setProgressPosition(25)",
// "processMessages"), and answers from a script: the field texts, the base
// directory, the dialog's result and name, and the tick counts. A hook can
// run on a chosen processMessages call, as a click arriving during a pause.
#pragma once

#include "creation/Operations.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

class RecordingOperations : public creation::Operations {
public:
    std::vector<std::string> log;

    // Window state: the commands read these and the setters change them.
    std::string edit1;
    std::string edit2;
    std::string edit3;
    std::string directoryPath;
    int dialogResult = creation::mrOk;
    std::string dialogName;

    // Answers of tickCount in order; once they are used up, each answer is
    // the previous one plus tickStep, so by default every Delay returns
    // after one dispatch.
    std::deque<std::uint32_t> ticks;
    std::uint32_t tickStep = 1000;

    // Run once, on the processMessages call of that number (from 1).
    std::map<int, std::function<void()>> onProcessMessages;
    // When set, the operation logged under exactly this text raises.
    std::string raiseOn;
    // Runs as soon as more than callLimit operations have been logged: a
    // run known to go on past where it should end is stopped there.
    std::size_t callLimit = SIZE_MAX;
    std::function<void()> onCallLimit;

    std::string edit1Text() override {
        record("edit1Text");
        return edit1;
    }
    std::string edit2Text() override {
        record("edit2Text");
        return edit2;
    }
    void setEdit2Text(const std::string& text) override {
        record("setEdit2Text(" + text + ")");
        edit2 = text;
    }
    std::string edit3Text() override {
        record("edit3Text");
        return edit3;
    }
    void setEdit3Text(const std::string& text) override {
        record("setEdit3Text(" + text + ")");
        edit3 = text;
    }
    std::string directory() override {
        record("directory");
        return directoryPath;
    }
    void updateDirectoryList() override { record("updateDirectoryList"); }
    void showProgress() override { record("showProgress"); }
    void closeProgress() override { record("closeProgress"); }
    void setProgressMin(int value) override {
        record("setProgressMin(" + std::to_string(value) + ")");
    }
    void setProgressMax(int value) override {
        record("setProgressMax(" + std::to_string(value) + ")");
    }
    void setProgressPosition(int value) override {
        record("setProgressPosition(" + std::to_string(value) + ")");
    }
    void showMessage(const std::string& text) override { record("showMessage(" + text + ")"); }
    void beep() override { record("beep"); }
    void processMessages() override {
        record("processMessages");
        const auto hook = onProcessMessages.find(++m_dispatches);
        if (hook != onProcessMessages.end()) {
            const std::function<void()> run = hook->second;
            onProcessMessages.erase(hook);
            run();
        }
    }
    std::uint32_t tickCount() override {
        record("tickCount");
        if (!ticks.empty()) {
            m_tick = ticks.front();
            ticks.pop_front();
        } else {
            m_tick += tickStep;
        }
        return m_tick;
    }
    int showNewDirDialog() override {
        record("showNewDirDialog");
        return dialogResult;
    }
    std::string newDirName() override {
        record("newDirName");
        return dialogName;
    }

private:
    struct Raised {};

    void record(const std::string& call) {
        log.push_back(call);
        if (log.size() > callLimit && onCallLimit)
            onCallLimit();
        if (call == raiseOn)
            throw Raised{};
    }

    int m_dispatches = 0;
    std::uint32_t m_tick = 0;
};

// Builds an expected log. The entry "Delay" stands for a wait that returns
// after one dispatch: tickCount, processMessages, tickCount.
inline std::vector<std::string> calls(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        for (const auto& call : part) {
            if (call == "Delay")
                all.insert(all.end(), {"tickCount", "processMessages", "tickCount"});
            else
                all.push_back(call);
        }
    }
    return all;
}

// The log entry of a message box showing text.
inline std::string message(const char* text) {
    return "showMessage(" + std::string(text) + ")";
}

} // namespace testing_support
