#pragma once

#include <map>
#include <memory>

#include "dialer/dialer_context.h"
#include "platform/http/http_client.h"

// The balance line. A refresh asks the account service for the credit of the user of the last
// login, away from the window's thread, and its answer is shown when it arrives (or the reason
// there is none). An answer is dropped when a newer refresh started, or the line was blanked,
// after its own: the line never goes back to what the user has since asked to replace.
class BalanceDisplay {
  public:
    explicit BalanceDisplay(DialerContext context);
    // Abandons the queries under way: none outlives the dialer.
    ~BalanceDisplay();

    void Refresh();
    void Blank();

  private:
    using QueryNumber = unsigned long long;

    void Show(QueryNumber query, const HttpGetResult& answer);

    DialerContext context_;
    std::map<QueryNumber, std::unique_ptr<HttpRequest>> underWay_;
    QueryNumber latest_ = 0;  // the query whose answer may be shown
};
