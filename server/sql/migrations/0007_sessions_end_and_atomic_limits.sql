-- A session ended is ended for every token it issued, a nonce signs in once, and rate limits count in one
-- atomic step. Everything that is cleaned up goes by an index, a small batch at a time.

-- Rate limits as one counter per kind, caller and window: the upsert takes the row's lock, so a burst of
-- requests cannot all read the count before any of them adds to it.
CREATE TABLE auth.rate_counts (
    kind text NOT NULL,
    caller text NOT NULL,
    window_start timestamptz NOT NULL,
    hits integer NOT NULL,
    PRIMARY KEY (kind, caller, window_start)
);
CREATE INDEX rate_counts_window ON auth.rate_counts (window_start);
ALTER TABLE auth.rate_counts ENABLE ROW LEVEL SECURITY;
DROP TABLE auth.rate_attempts;

-- Counts this request in the caller's current window of `p_window_seconds` and refuses it past `p_limit`. A
-- refused request is not counted (its transaction rolls back), so a caller that waits gets through again.
CREATE FUNCTION auth.check_rate(p_kind text, p_caller text, p_limit integer, p_window_seconds integer)
    RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    started timestamptz := to_timestamp(floor(extract(epoch FROM now()) / p_window_seconds) * p_window_seconds);
    counted integer;
BEGIN
    INSERT INTO auth.rate_counts AS c (kind, caller, window_start, hits) VALUES (p_kind, p_caller, started, 1)
    ON CONFLICT (kind, caller, window_start) DO UPDATE SET hits = c.hits + 1
    RETURNING c.hits INTO counted;
    IF counted > p_limit THEN
        RAISE EXCEPTION 'rate_limited' USING ERRCODE = 'P0429';
    END IF;
END
$$;

CREATE OR REPLACE FUNCTION auth.check_rate(p_kind text, p_caller text, p_limit integer) RETURNS void
    LANGUAGE sql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
    SELECT auth.check_rate(p_kind, p_caller, p_limit, 60)
$$;

-- Nonces of identity tokens that opened a session, as their hash (the token carries it so).
CREATE TABLE auth.spent_nonces (
    nonce_hash text PRIMARY KEY,
    spent_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX spent_nonces_time ON auth.spent_nonces (spent_at);
ALTER TABLE auth.spent_nonces ENABLE ROW LEVEL SECURITY;

-- True the first time a nonce is presented, false for a replay.
CREATE FUNCTION auth.spend_nonce(p_nonce_hash text) RETURNS boolean
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    INSERT INTO auth.spent_nonces (nonce_hash) VALUES (p_nonce_hash) ON CONFLICT DO NOTHING;
    RETURN FOUND;
END
$$;

-- The caller's session (from the verified token's claims) is open; refused otherwise, so an access token dies
-- with its session: at sign-out, at a reused refresh token, with the account.
CREATE FUNCTION auth.require_session() RETURNS void
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    claims json := nullif(current_setting('request.jwt.claims', true), '')::json;
    session_text text := claims->>'session_id';
BEGIN
    IF session_text IS NULL OR session_text !~ '^[0-9a-fA-F-]{36}$' OR NOT EXISTS (
        SELECT 1 FROM auth.sessions s
        WHERE s.id = session_text::uuid AND s.user_id = (claims->>'sub')::uuid AND s.ended_at IS NULL) THEN
        RAISE EXCEPTION 'not_signed_in: session_ended' USING ERRCODE = '42501';
    END IF;
END
$$;

-- Spends a refresh token of an open session and stores its successor; no row when the token is unknown,
-- spent or its session ended. A spent token presented again was copied: its session ends, and with it every
-- token it issued.
CREATE OR REPLACE FUNCTION auth.rotate_refresh_token(p_old_hash text, p_new_hash text)
    RETURNS TABLE (user_id uuid, email text, session_id uuid)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    spent_session uuid;
    reused_session uuid;
BEGIN
    UPDATE auth.refresh_tokens t SET spent_at = now()
    FROM auth.sessions s
    WHERE t.token_hash = p_old_hash AND t.spent_at IS NULL AND s.id = t.session_id AND s.ended_at IS NULL
    RETURNING t.session_id INTO spent_session;
    IF spent_session IS NULL THEN
        SELECT t.session_id INTO reused_session FROM auth.refresh_tokens t
        WHERE t.token_hash = p_old_hash AND t.spent_at IS NOT NULL;
        IF reused_session IS NOT NULL THEN
            UPDATE auth.sessions s SET ended_at = coalesce(s.ended_at, now()) WHERE s.id = reused_session;
            UPDATE auth.refresh_tokens t SET spent_at = coalesce(t.spent_at, now()) WHERE t.session_id = reused_session;
        END IF;
        RETURN;
    END IF;
    INSERT INTO auth.refresh_tokens (token_hash, session_id) VALUES (p_new_hash, spent_session);
    RETURN QUERY SELECT u.id, u.email, s.id FROM auth.sessions s JOIN auth.users u ON u.id = s.user_id
                 WHERE s.id = spent_session;
END
$$;

-- Old rows go a small batch at a time, each found through its index: windows of the rate limits, nonces whose
-- tokens have long expired, sessions ended a day ago (their tokens with them) and spent tokens a month old
-- (kept that long so that a copied one still ends its session).
CREATE INDEX sessions_ended ON auth.sessions (ended_at) WHERE ended_at IS NOT NULL;
CREATE INDEX refresh_tokens_spent ON auth.refresh_tokens (spent_at) WHERE spent_at IS NOT NULL;

CREATE FUNCTION auth.prune() RETURNS void
    LANGUAGE sql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
    DELETE FROM auth.rate_counts c WHERE (c.kind, c.caller, c.window_start) IN (
        SELECT o.kind, o.caller, o.window_start FROM auth.rate_counts o
        WHERE o.window_start < now() - interval '1 day' ORDER BY o.window_start LIMIT 200);
    DELETE FROM auth.spent_nonces n WHERE n.nonce_hash IN (
        SELECT o.nonce_hash FROM auth.spent_nonces o
        WHERE o.spent_at < now() - interval '1 hour' ORDER BY o.spent_at LIMIT 200);
    DELETE FROM auth.sessions s WHERE s.id IN (
        SELECT o.id FROM auth.sessions o
        WHERE o.ended_at IS NOT NULL AND o.ended_at < now() - interval '1 day' ORDER BY o.ended_at LIMIT 200);
    DELETE FROM auth.refresh_tokens t WHERE t.token_hash IN (
        SELECT o.token_hash FROM auth.refresh_tokens o
        WHERE o.spent_at IS NOT NULL AND o.spent_at < now() - interval '30 days' ORDER BY o.spent_at LIMIT 200);
$$;

REVOKE EXECUTE ON FUNCTION auth.check_rate(text, text, integer, integer), auth.spend_nonce(text), auth.prune(),
    auth.require_session() FROM PUBLIC, anon, authenticated;
GRANT EXECUTE ON FUNCTION auth.check_rate(text, text, integer, integer), auth.spend_nonce(text), auth.prune()
    TO authenticator;
-- Checked inside each signed-in request, after the gateway switched to the caller's role.
GRANT EXECUTE ON FUNCTION auth.require_session() TO authenticated;

-- Profiles are read through the tables only where the app shows them: the signed-in user's own and those of the
-- people in a group with them. Boards and member lists come from their procedures.
CREATE FUNCTION private.shares_group(p_user uuid) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT EXISTS (SELECT 1 FROM public.trodboard_group_members mine
                   JOIN public.trodboard_group_members theirs ON theirs.group_id = mine.group_id
                   WHERE mine.user_id = auth.uid() AND theirs.user_id = p_user)
$$;
REVOKE EXECUTE ON FUNCTION private.shares_group(uuid) FROM PUBLIC, anon;
GRANT EXECUTE ON FUNCTION private.shares_group(uuid) TO authenticated;

DROP POLICY profiles_read ON public.profiles;
CREATE POLICY profiles_read ON public.profiles FOR SELECT TO authenticated
    USING (id = auth.uid() OR private.shares_group(id));
