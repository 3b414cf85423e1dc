-- A refresh whose answer was lost: the app tries again with the token it holds, which the lost answer had spent
-- already. For a short grace after its rotation that one token is taken once more and answers the same successor
-- (the gateway derives a successor from the token it replaces, so it can give it again without keeping it); past
-- the grace, a second time, or once the successor was itself spent, it is a copied token and its session ends.
ALTER TABLE auth.refresh_tokens ADD COLUMN replaced_by text, ADD COLUMN issued_epoch bigint,
    ADD COLUMN retried boolean NOT NULL DEFAULT false;

CREATE FUNCTION auth.refresh_session(p_old_hash text, p_new_hash text, p_issued bigint, p_grace_seconds integer)
    RETURNS TABLE (user_id uuid, email text, session_id uuid, issued bigint)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    spent_session uuid;
    prior auth.refresh_tokens;
BEGIN
    UPDATE auth.refresh_tokens t SET spent_at = now(), replaced_by = p_new_hash
    FROM auth.sessions s
    WHERE t.token_hash = p_old_hash AND t.spent_at IS NULL AND s.id = t.session_id AND s.ended_at IS NULL
    RETURNING t.session_id INTO spent_session;
    IF spent_session IS NOT NULL THEN
        INSERT INTO auth.refresh_tokens (token_hash, session_id, issued_epoch)
        VALUES (p_new_hash, spent_session, p_issued);
        RETURN QUERY SELECT u.id, u.email, s.id, p_issued FROM auth.sessions s JOIN auth.users u ON u.id = s.user_id
                     WHERE s.id = spent_session;
        RETURN;
    END IF;
    SELECT * INTO prior FROM auth.refresh_tokens t WHERE t.token_hash = p_old_hash AND t.spent_at IS NOT NULL
    FOR UPDATE;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    -- The same session's retry: its successor is the one this token made, still unspent, in an open session.
    IF NOT prior.retried AND prior.replaced_by = p_new_hash AND prior.spent_at > now() - make_interval(secs => p_grace_seconds)
       AND EXISTS (SELECT 1 FROM auth.refresh_tokens n JOIN auth.sessions s ON s.id = n.session_id
                   WHERE n.token_hash = p_new_hash AND n.session_id = prior.session_id AND n.spent_at IS NULL
                     AND s.ended_at IS NULL) THEN
        UPDATE auth.refresh_tokens t SET retried = true WHERE t.token_hash = p_old_hash;
        RETURN QUERY SELECT u.id, u.email, s.id, n.issued_epoch
                     FROM auth.refresh_tokens n JOIN auth.sessions s ON s.id = n.session_id
                     JOIN auth.users u ON u.id = s.user_id
                     WHERE n.token_hash = p_new_hash;
        RETURN;
    END IF;
    UPDATE auth.sessions s SET ended_at = coalesce(s.ended_at, now()) WHERE s.id = prior.session_id;
    UPDATE auth.refresh_tokens t SET spent_at = coalesce(t.spent_at, now()) WHERE t.session_id = prior.session_id;
END
$$;
REVOKE EXECUTE ON FUNCTION auth.refresh_session(text, text, bigint, integer) FROM PUBLIC, anon, authenticated;
GRANT EXECUTE ON FUNCTION auth.refresh_session(text, text, bigint, integer) TO authenticator;
