// A toolkit with no window system behind it: the fields hold the texts the
// test gives them, the directory list names a directory of the test's, the
// new-directory dialog closes with the result the test chose, and every
// window act, box and sound is recorded in order as
// "act(Window.Control, value)". It is in use while it lives.
#pragma once

#include "forms/Toolkit.h"
#include "forms/WindowSet.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class FakeToolkit final : public forms::Toolkit {
public:
    FakeToolkit() { forms::useToolkit(this); }
    ~FakeToolkit() override { forms::useToolkit(nullptr); }

    static std::string nameOf(forms::Window window) {
        return forms::windowOf<const char>(window, "Form1", "OKRightDlg", "Form2");
    }

    // An edit field's text, as the user left it.
    std::string& field(forms::Window window, const std::string& edit) {
        return m_fields[{window, edit}];
    }

    std::string listDirectory;
    int modalResult = 2;
    int windowsCreated = 0;
    std::vector<std::string> calls;
    std::vector<std::string> messages;
    std::vector<std::string> errorBoxes;

    void createWindows(forms::WindowStack&) override { ++windowsCreated; }
    void show(forms::Window window) override { record("show", window); }
    void close(forms::Window window) override { record("close", window); }
    int showModal(forms::Window window) override {
        record("showModal", window);
        return modalResult;
    }
    std::string text(forms::Window window, const char* edit) override {
        return field(window, edit);
    }
    void setText(forms::Window window, const char* edit, const std::string& text) override {
        record("setText", window, edit, text);
        field(window, edit) = text;
    }
    void setProgressMin(forms::Window window, const char* bar, int value) override {
        record("setProgressMin", window, bar, std::to_string(value));
    }
    void setProgressMax(forms::Window window, const char* bar, int value) override {
        record("setProgressMax", window, bar, std::to_string(value));
    }
    void setProgressPosition(forms::Window window, const char* bar, int value) override {
        record("setProgressPosition", window, bar, std::to_string(value));
    }
    std::string directory(forms::Window window, const char* list) override {
        record("directory", window, list);
        return listDirectory;
    }
    void updateDirectory(forms::Window window, const char* list) override {
        record("updateDirectory", window, list);
    }
    void showMessage(const std::string& text) override {
        calls.push_back("showMessage(" + text + ")");
        messages.push_back(text);
    }
    void showErrorBox(const std::string& message) override {
        calls.push_back("showErrorBox(" + message + ")");
        errorBoxes.push_back(message);
    }
    void beep() override { calls.emplace_back("beep"); }
    void processMessages() override { ++m_dispatches; }

    int dispatches() const { return m_dispatches; }

private:
    void record(const std::string& act, forms::Window window, const std::string& control = {},
                const std::string& value = {}) {
        std::string call = act + "(" + nameOf(window);
        if (!control.empty()) {
            call += "." + control;
        }
        if (!value.empty()) {
            call += ", " + value;
        }
        calls.push_back(call + ")");
    }

    std::map<std::pair<forms::Window, std::string>, std::string> m_fields;
    int m_dispatches = 0;
};

} // namespace testing_support
