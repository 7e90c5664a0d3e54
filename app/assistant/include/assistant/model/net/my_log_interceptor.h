#pragma once
// A line logger for HTTP clients other than the shared one (the assistant's transfer client):
// every request, answer and error as lines, each masked by LogExtension::obfuscateSignature
// before it reaches the print callback. Form, byte and stream bodies appear by size only.

#include "http_client/interceptor.h"

#include <QString>

#include <functional>

namespace iw::assistant {

class MyLogInterceptor {
public:
    using Print = std::function<void(const QString& line)>;

    explicit MyLogInterceptor(Print logPrint) : logPrint_(std::move(logPrint)) {}

    // The interceptor to add to a client; it keeps its own copy of the print callback.
    http::Interceptor interceptor() const;

    void onRequest(const http::HttpRequest& request) const;
    void onResponse(const http::HttpResponse& response) const;
    void onError(const http::HttpError& error) const;

private:
    void print(const QString& line) const;
    void _printKV(const QString& key, const QString& value) const;
    void _printAll(const QString& text) const;
    void _printResponse(const http::HttpResponse& response) const;

    Print logPrint_;
};

}  // namespace iw::assistant
