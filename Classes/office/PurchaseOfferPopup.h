#pragma once

// The purchase offer of one item (popup kind 6), opened by the model layer when it is asked
// to put on an item that is not owned: the item's thumbnail with its price, a confirm button
// that buys it from the coins or the diamonds, and a back button that closes the offer.

class PopupLayer;

class PurchaseOfferPopup {
public:
    static void build(PopupLayer& popup);
    // Buys `pendingPurchaseItem` when the balance allows; the offer then closes.
    static void purchase(PopupLayer& popup);
};
