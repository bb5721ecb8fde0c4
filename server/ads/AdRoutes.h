#pragma once

namespace cr::hub {

class AdService;
class HttpRoutes;

// POST /ads/fill (app_key, ad_type, consent), POST /ads/event (fill, event: impression or
// completion) and GET /ads/stats, the counts per consent state.
void AddAdRoutes(HttpRoutes& routes, AdService& service);

}  // namespace cr::hub
