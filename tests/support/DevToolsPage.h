#pragma once

// A page in headless Chromium driven as its visitor drives it: the mouse,
// the keys and the fingers go through the browser's own input (the DevTools
// protocol over the pipe Chromium opens on descriptors 3 and 4), so every
// event reaches the page as a real one does, with its default actions, hit
// testing and capture. What the page did is read back by evaluating
// expressions; every request the page made and every line of its console
// are kept.
//
// The browser resolves no name but the loopback address (its resolver
// answers every other host with "not found"), and it and every wait are
// bounded in time: the browser runs under coreutils' timeout and is stopped
// by its id when the object goes.

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "support/BrowserProcess.h"

namespace korvane::test {

class DevToolsPage {
public:
    struct Request {
        std::string url;
        int status = 0;      // 0 until the answer came; -1 when the load failed
        std::string failure; // the browser's reason of a failed load
    };

    // Starts the browser in a profile folder below `scratch` (ending in "/",
    // the folder `profile`) with a w x h window of `pixelRatio` device
    // pixels per CSS pixel; ok() tells whether it answered.
    DevToolsPage(const std::string& scratch, int width = 1280, int height = 800, int lifetimeSeconds = 90,
                 const std::string& profile = "devtools-profile", double pixelRatio = 1.0)
    {
        int toBrowser[2], fromBrowser[2];
        if (::pipe2(toBrowser, O_CLOEXEC) != 0)
            return;
        if (::pipe2(fromBrowser, O_CLOEXEC) != 0) {
            ::close(toBrowser[0]);
            ::close(toBrowser[1]);
            return;
        }
        std::vector<std::string> args = {"timeout", "-k", "5", std::to_string(lifetimeSeconds), "chromium",
                                         "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                                         "--mute-audio", "--no-first-run", "--remote-debugging-pipe",
                                         "--enable-unsafe-swiftshader",
                                         "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
                                         "--window-size=" + std::to_string(width) + "," + std::to_string(height),
                                         "--user-data-dir=" + scratch + profile, "about:blank"};
        std::vector<char*> argv;
        for (std::string& s : args)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        // Out of the way of 3 and 4 first, so that neither dup2 clobbers the other's source.
        const int readEnd = ::fcntl(toBrowser[0], F_DUPFD_CLOEXEC, 10);
        const int writeEnd = ::fcntl(fromBrowser[1], F_DUPFD_CLOEXEC, 10);
        ::close(toBrowser[0]);
        ::close(fromBrowser[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, readEnd, 3);
        posix_spawn_file_actions_adddup2(&actions, writeEnd, 4);
        std::vector<std::string> vars = environmentWith(temp_.env());
        std::vector<char*> envp;
        for (std::string& v : vars)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        if (::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(readEnd);
        ::close(writeEnd);
        out_ = toBrowser[1];
        in_ = fromBrowser[0];
        if (pid_ <= 0)
            return;
        const QJsonObject target = call("Target.createTarget", {{"url", "about:blank"}}, false);
        const QJsonObject attached =
            call("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}}, false);
        session_ = attached["sessionId"].toString();
        if (session_.isEmpty())
            return;
        call("Page.enable");
        call("Runtime.enable");
        call("Network.enable");
        call("Emulation.setDeviceMetricsOverride",
             {{"width", width}, {"height", height}, {"deviceScaleFactor", pixelRatio}, {"mobile", false}});
        ok_ = true;
    }
    ~DevToolsPage()
    {
        if (out_ >= 0)
            ::close(out_);
        if (in_ >= 0)
            ::close(in_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            waitChild(pid_);
        }
    }
    DevToolsPage(const DevToolsPage&) = delete;
    DevToolsPage& operator=(const DevToolsPage&) = delete;

    bool ok() const { return ok_; }

    // One command of the page's session (or of the browser); its result,
    // empty when it failed or did not answer within ten seconds.
    QJsonObject call(const QString& method, const QJsonObject& params = {}, bool onPage = true)
    {
        QJsonObject message{{"id", ++lastId_}, {"method", method}, {"params", params}};
        if (onPage)
            message["sessionId"] = session_;
        std::string bytes = QJsonDocument(message).toJson(QJsonDocument::Compact).toStdString();
        bytes.push_back('\0');
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::write(out_, bytes.data() + sent, bytes.size() - sent);
            if (n <= 0)
                return {};
            sent += size_t(n);
        }
        const int id = lastId_;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            const QJsonObject answer = next(deadline);
            if (answer.isEmpty())
                break;
            if (answer["id"].toInt() == id) {
                lastError_ = answer["error"].toObject()["message"].toString().toStdString();
                return answer["result"].toObject();
            }
        }
        return {};
    }
    const std::string& lastError() const { return lastError_; }

    // Runs `source` in every document of the page before its own scripts.
    void beforeEveryDocument(const std::string& source)
    {
        call("Page.addScriptToEvaluateOnNewDocument", {{"source", QString::fromStdString(source)}});
    }
    // Opens the address and waits for its load event.
    bool open(const std::string& url)
    {
        navigate(url);
        return waitUntil([this] { return loaded_; }, 20000);
    }
    // Opens the address without waiting.
    void navigate(const std::string& url)
    {
        loaded_ = false;
        call("Page.navigate", {{"url", QString::fromStdString(url)}});
    }

    // The value of a JavaScript expression in the page (a promise is waited for).
    QJsonValue evaluate(const std::string& expression)
    {
        const QJsonObject r = call("Runtime.evaluate", {{"expression", QString::fromStdString(expression)},
                                                       {"returnByValue", true},
                                                       {"awaitPromise", true}});
        return r["result"].toObject()["value"];
    }
    std::string text(const std::string& expression)
    {
        const QJsonValue v = evaluate("JSON.stringify(" + expression + ")");
        return v.toString().toStdString();
    }
    // Waits until the expression is true in the page; false when it was
    // not within `ms`.
    bool waitFor(const std::string& expression, int ms = 15000)
    {
        return waitUntil([&] { return evaluate("!!(" + expression + ")").toBool(); }, ms);
    }
    // The page's whole document as the browser holds it now.
    std::string document()
    {
        return evaluate("document.documentElement ? document.documentElement.outerHTML : ''").toString().toStdString();
    }
    // A PNG of the window into `path`; false when the browser gave none.
    bool screenshot(const std::string& path)
    {
        const QJsonObject shot = call("Page.captureScreenshot", {{"format", "png"}});
        const QByteArray png = QByteArray::fromBase64(shot["data"].toString().toLatin1());
        if (png.isEmpty())
            return false;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(png.constData(), png.size());
        return bool(out);
    }

    // Lets the page run for `ms`, taking in what it reports meanwhile.
    void pause(int ms)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline)
            next(deadline);
    }

    // ---- Input, as the browser delivers it ----
    // type: "mousePressed", "mouseReleased", "mouseMoved"; button "left", "right", "none".
    void mouse(const char* type, double x, double y, const char* button = "left", int clicks = 1)
    {
        call("Input.dispatchMouseEvent", {{"type", type}, {"x", x}, {"y", y}, {"button", button},
                                          {"buttons", std::string(type) == "mouseReleased" ? 0 : buttonBits(button)},
                                          {"clickCount", clicks}, {"pointerType", "mouse"}});
    }
    void click(double x, double y, const char* button = "left")
    {
        mouse("mouseMoved", x, y, "none", 0);
        mouse("mousePressed", x, y, button);
        mouse("mouseReleased", x, y, button);
    }
    // A press at (x0, y0), moves in `steps` to (x1, y1), a release there.
    void drag(double x0, double y0, double x1, double y1, int steps = 10)
    {
        mouse("mouseMoved", x0, y0, "none", 0);
        mouse("mousePressed", x0, y0);
        for (int i = 1; i <= steps; ++i)
            mouse("mouseMoved", x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        mouse("mouseReleased", x1, y1);
    }
    // type: "touchStart", "touchMove", "touchEnd"; points as {x, y} pairs.
    void touch(const char* type, const std::vector<std::pair<double, double>>& points)
    {
        QJsonArray list;
        int id = 0;
        for (const auto& [x, y] : points)
            list.append(QJsonObject{{"x", x}, {"y", y}, {"id", id++}});
        call("Input.dispatchTouchEvent", {{"type", type}, {"touchPoints", list}});
    }
    void tap(double x, double y)
    {
        touch("touchStart", {{x, y}});
        touch("touchEnd", {});
    }
    // A key with its DOM key name, code and Windows key code.
    void key(const char* keyName, const char* code, int keyCode)
    {
        for (const char* type : {"rawKeyDown", "keyUp"})
            call("Input.dispatchKeyEvent", {{"type", type}, {"key", keyName}, {"code", code},
                                            {"windowsVirtualKeyCode", keyCode}, {"nativeVirtualKeyCode", keyCode}});
    }

    // ---- What the page reported ----
    const std::vector<Request>& requests() const { return requests_; }
    const std::vector<std::string>& console() const { return console_; }
    // The console's lines that hold `part`.
    int consoleLines(const std::string& part) const
    {
        int n = 0;
        for (const std::string& line : console_)
            n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

private:
    static int buttonBits(const char* button)
    {
        const std::string b = button;
        return b == "left" ? 1 : b == "right" ? 2 : b == "middle" ? 4 : 0;
    }

    template <class Test>
    bool waitUntil(Test test, int ms)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline) {
            if (test())
                return true;
            pause(50);
        }
        return test();
    }

    // The next message, events taken in on the way; empty at the deadline
    // or when the browser is gone.
    QJsonObject next(std::chrono::steady_clock::time_point deadline)
    {
        while (true) {
            const size_t end = buffer_.find('\0');
            if (end != std::string::npos) {
                const QJsonObject message =
                    QJsonDocument::fromJson(QByteArray(buffer_.data(), int(end))).object();
                buffer_.erase(0, end + 1);
                takeEvent(message);
                return message;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || in_ < 0)
                return {};
            pollfd p{in_, POLLIN, 0};
            if (::poll(&p, 1, int(left.count())) <= 0)
                return {};
            char chunk[65536];
            const ssize_t n = ::read(in_, chunk, sizeof chunk);
            if (n <= 0) {
                ::close(in_);
                in_ = -1;
                return {};
            }
            buffer_.append(chunk, size_t(n));
        }
    }

    void takeEvent(const QJsonObject& message)
    {
        const QString method = message["method"].toString();
        const QJsonObject p = message["params"].toObject();
        if (method == "Page.loadEventFired") {
            loaded_ = true;
        } else if (method == "Network.requestWillBeSent") {
            requests_.push_back({p["request"].toObject()["url"].toString().toStdString(), 0, {}});
            ids_.push_back(p["requestId"].toString().toStdString());
        } else if (method == "Network.responseReceived") {
            if (Request* r = byId(p["requestId"].toString().toStdString()))
                r->status = p["response"].toObject()["status"].toInt();
        } else if (method == "Network.loadingFailed") {
            if (Request* r = byId(p["requestId"].toString().toStdString())) {
                r->status = -1;
                r->failure = p["errorText"].toString().toStdString();
            }
        } else if (method == "Runtime.consoleAPICalled") {
            std::string line = p["type"].toString().toStdString() + ":";
            for (const QJsonValue& a : p["args"].toArray()) {
                const QJsonObject o = a.toObject();
                line += " " + (o.contains("value") ? o["value"].toVariant().toString().toStdString()
                                                   : o["description"].toString().toStdString());
            }
            console_.push_back(line);
        } else if (method == "Runtime.exceptionThrown") {
            console_.push_back("exception: " +
                               p["exceptionDetails"].toObject()["exception"].toObject()["description"]
                                   .toString()
                                   .toStdString());
        }
    }
    Request* byId(const std::string& id)
    {
        for (size_t i = ids_.size(); i-- > 0;)
            if (ids_[i] == id)
                return &requests_[i];
        return nullptr;
    }

    // The browser's own temporaries, removed after it ended.
    BrowserTemp temp_;
    pid_t pid_ = -1;
    int out_ = -1, in_ = -1;
    int lastId_ = 0;
    bool ok_ = false, loaded_ = false;
    QString session_;
    std::string buffer_, lastError_;
    std::vector<Request> requests_;
    std::vector<std::string> ids_;
    std::vector<std::string> console_;
};

} // namespace korvane::test
