-- Sessions, rotating refresh tokens and the identity service's accounts. Only the gateway reaches these,
-- logged in as `authenticator` and without switching role, through the definer-rights functions below; the
-- client roles have no rights on them, and remote procedures come only from schema public.

-- The login role itself calls the functions below (it holds no other rights in the schema).
GRANT USAGE ON SCHEMA auth TO authenticator;

-- Accounts of the identity service that stands in for the platform account. The secret is kept as its
-- SHA-256 (it is 32 random bytes, so a plain hash is enough).
CREATE TABLE auth.identity_accounts (
    id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
    secret_hash text NOT NULL CHECK (secret_hash ~ '^[0-9a-f]{64}$'),
    display_name text CHECK (display_name IS NULL OR char_length(display_name) <= 100),
    email text CHECK (email IS NULL OR char_length(email) <= 320),
    created_at timestamptz NOT NULL DEFAULT now()
);
ALTER TABLE auth.identity_accounts ENABLE ROW LEVEL SECURITY;

-- Which user an identity (provider and subject of a verified identity token) signs in as.
CREATE TABLE auth.identities (
    provider text NOT NULL,
    subject text NOT NULL CHECK (char_length(subject) BETWEEN 1 AND 255),
    user_id uuid NOT NULL REFERENCES auth.users (id) ON DELETE CASCADE,
    created_at timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (provider, subject)
);
CREATE INDEX identities_user ON auth.identities (user_id);
ALTER TABLE auth.identities ENABLE ROW LEVEL SECURITY;

CREATE TABLE auth.sessions (
    id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
    user_id uuid NOT NULL REFERENCES auth.users (id) ON DELETE CASCADE,
    created_at timestamptz NOT NULL DEFAULT now(),
    ended_at timestamptz
);
CREATE INDEX sessions_user ON auth.sessions (user_id);
ALTER TABLE auth.sessions ENABLE ROW LEVEL SECURITY;

-- Refresh tokens as their SHA-256; each is spent by the refresh that replaces it.
CREATE TABLE auth.refresh_tokens (
    token_hash text PRIMARY KEY CHECK (token_hash ~ '^[0-9a-f]{64}$'),
    session_id uuid NOT NULL REFERENCES auth.sessions (id) ON DELETE CASCADE,
    created_at timestamptz NOT NULL DEFAULT now(),
    spent_at timestamptz
);
CREATE INDEX refresh_tokens_session ON auth.refresh_tokens (session_id);
ALTER TABLE auth.refresh_tokens ENABLE ROW LEVEL SECURITY;

-- Requests to the identity and sign-in endpoints, per kind and client address, for their rate limit.
CREATE TABLE auth.rate_attempts (
    id bigserial PRIMARY KEY,
    kind text NOT NULL,
    caller text NOT NULL,
    attempted_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX rate_attempts_kind_caller_time ON auth.rate_attempts (kind, caller, attempted_at);
ALTER TABLE auth.rate_attempts ENABLE ROW LEVEL SECURITY;

-- Counts this request and refuses it when the caller made `p_limit` or more in the last minute. A refused
-- request is not counted (its transaction rolls back), so a caller that waits gets through again.
CREATE FUNCTION auth.check_rate(p_kind text, p_caller text, p_limit integer) RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    DELETE FROM auth.rate_attempts a WHERE a.attempted_at < now() - interval '1 hour';
    IF (SELECT count(*) FROM auth.rate_attempts a
        WHERE a.kind = p_kind AND a.caller = p_caller AND a.attempted_at > now() - interval '1 minute') >= p_limit THEN
        RAISE EXCEPTION 'rate_limited' USING ERRCODE = 'P0429';
    END IF;
    INSERT INTO auth.rate_attempts (kind, caller) VALUES (p_kind, p_caller);
END
$$;

CREATE FUNCTION auth.create_identity_account(p_secret_hash text, p_display_name text, p_email text)
    RETURNS uuid
    LANGUAGE sql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
    INSERT INTO auth.identity_accounts (secret_hash, display_name, email)
    VALUES (p_secret_hash, nullif(btrim(p_display_name), ''), nullif(btrim(p_email), ''))
    RETURNING id
$$;

-- The account's e-mail when the secret matches; no row otherwise.
CREATE FUNCTION auth.check_identity_account(p_id uuid, p_secret_hash text)
    RETURNS TABLE (email text)
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
    SELECT a.email FROM auth.identity_accounts a WHERE a.id = p_id AND a.secret_hash = p_secret_hash
$$;

-- Finds or makes the user of a verified identity and opens a session with its first refresh token. A new
-- user made from one of our own identity accounts takes that account's display name.
CREATE FUNCTION auth.sign_in_with_identity(p_provider text, p_subject text, p_email text, p_refresh_hash text)
    RETURNS TABLE (user_id uuid, email text, session_id uuid)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    found_user uuid;
    new_session uuid;
    given_name text;
BEGIN
    SELECT i.user_id INTO found_user FROM auth.identities i WHERE i.provider = p_provider AND i.subject = p_subject;
    IF NOT FOUND THEN
        INSERT INTO auth.users (email) VALUES (nullif(btrim(p_email), '')) RETURNING id INTO found_user;
        INSERT INTO auth.identities (provider, subject, user_id) VALUES (p_provider, p_subject, found_user)
        ON CONFLICT DO NOTHING;
        IF NOT FOUND THEN
            -- Another sign-in of the same identity won the race; use its user.
            DELETE FROM auth.users u WHERE u.id = found_user;
            SELECT i.user_id INTO found_user FROM auth.identities i
            WHERE i.provider = p_provider AND i.subject = p_subject;
        ELSIF p_provider = 'vexlo' AND p_subject ~ '^[0-9a-f-]{36}$' THEN
            SELECT a.display_name INTO given_name FROM auth.identity_accounts a WHERE a.id = p_subject::uuid;
            IF given_name IS NOT NULL THEN
                UPDATE public.profiles p SET display_name = given_name WHERE p.id = found_user;
            END IF;
        END IF;
    ELSIF nullif(btrim(p_email), '') IS NOT NULL THEN
        UPDATE auth.users u SET email = btrim(p_email) WHERE u.id = found_user;
    END IF;
    INSERT INTO auth.sessions (user_id) VALUES (found_user) RETURNING id INTO new_session;
    INSERT INTO auth.refresh_tokens (token_hash, session_id) VALUES (p_refresh_hash, new_session);
    RETURN QUERY SELECT u.id, u.email, new_session FROM auth.users u WHERE u.id = found_user;
END
$$;

-- Spends a refresh token of an open session and stores its successor; no row when the token is unknown,
-- spent or its session ended.
CREATE FUNCTION auth.rotate_refresh_token(p_old_hash text, p_new_hash text)
    RETURNS TABLE (user_id uuid, email text, session_id uuid)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    spent_session uuid;
BEGIN
    UPDATE auth.refresh_tokens t SET spent_at = now()
    FROM auth.sessions s
    WHERE t.token_hash = p_old_hash AND t.spent_at IS NULL AND s.id = t.session_id AND s.ended_at IS NULL
    RETURNING t.session_id INTO spent_session;
    IF spent_session IS NULL THEN
        RETURN;
    END IF;
    INSERT INTO auth.refresh_tokens (token_hash, session_id) VALUES (p_new_hash, spent_session);
    RETURN QUERY SELECT u.id, u.email, s.id FROM auth.sessions s JOIN auth.users u ON u.id = s.user_id
                 WHERE s.id = spent_session;
END
$$;

-- Ends the caller's session: its refresh tokens are spent.
CREATE FUNCTION auth.end_session(p_session_id uuid, p_user_id uuid)
    RETURNS void
    LANGUAGE sql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
    UPDATE auth.sessions s SET ended_at = coalesce(s.ended_at, now())
    WHERE s.id = p_session_id AND s.user_id = p_user_id;
    UPDATE auth.refresh_tokens t SET spent_at = coalesce(t.spent_at, now())
    WHERE t.session_id = p_session_id
      AND EXISTS (SELECT 1 FROM auth.sessions s WHERE s.id = p_session_id AND s.user_id = p_user_id);
$$;

REVOKE EXECUTE ON FUNCTION auth.check_rate(text, text, integer), auth.create_identity_account(text, text, text),
    auth.check_identity_account(uuid, text), auth.sign_in_with_identity(text, text, text, text),
    auth.rotate_refresh_token(text, text), auth.end_session(uuid, uuid) FROM PUBLIC, anon, authenticated;
GRANT EXECUTE ON FUNCTION auth.check_rate(text, text, integer), auth.create_identity_account(text, text, text),
    auth.check_identity_account(uuid, text), auth.sign_in_with_identity(text, text, text, text),
    auth.rotate_refresh_token(text, text), auth.end_session(uuid, uuid) TO authenticator;
