-- Invite-code guesses are limited per client address as well as per caller, so that fresh accounts from one
-- address share one budget (a call that did not come through the gateway has no address to count), and the count and the check are one step under a lock per caller and address. A
-- device token belongs to the account that registered it last.

ALTER TABLE private.invite_attempts
    ADD COLUMN address text NOT NULL DEFAULT coalesce(nullif(current_setting('request.client_ip', true), ''), 'unknown');
CREATE INDEX invite_attempts_address_time ON private.invite_attempts (address, attempted_at);
CREATE INDEX invite_attempts_time ON private.invite_attempts (attempted_at);

CREATE OR REPLACE FUNCTION private.check_invite_rate(p_caller text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    client text := coalesce(nullif(current_setting('request.client_ip', true), ''), 'unknown');
BEGIN
    -- Held to the end of the transaction: a second guess of the caller or the address waits until this one's
    -- attempt is recorded, so a burst cannot slip past the count. The caller's lock first, always: an
    -- anonymous caller's key is its address, so the two orders never cross.
    PERFORM pg_advisory_xact_lock(hashtextextended('invite:' || p_caller, 0));
    IF client <> 'unknown' AND p_caller <> 'ip:' || client THEN
        PERFORM pg_advisory_xact_lock(hashtextextended('invite:ip:' || client, 0));
    END IF;
    DELETE FROM private.invite_attempts a WHERE a.id IN (
        SELECT o.id FROM private.invite_attempts o
        WHERE o.attempted_at < now() - interval '1 day' ORDER BY o.attempted_at LIMIT 100);
    IF (SELECT count(*) FROM private.invite_attempts
        WHERE caller = p_caller AND attempted_at > now() - interval '10 minutes') >= 5
       OR (SELECT count(*) FROM private.invite_attempts
           WHERE caller = p_caller AND attempted_at > now() - interval '1 day') >= 20
       OR (client <> 'unknown' AND (SELECT count(*) FROM private.invite_attempts
           WHERE address = client AND attempted_at > now() - interval '10 minutes') >= 10)
       OR (client <> 'unknown' AND (SELECT count(*) FROM private.invite_attempts
           WHERE address = client AND attempted_at > now() - interval '1 day') >= 40) THEN
        RAISE EXCEPTION 'rate_limited' USING ERRCODE = 'P0429', HINT = 'Try again later.';
    END IF;
END
$$;

-- A device that changes hands registers under its new account: the older account's row for the token goes.
CREATE FUNCTION private.notification_opt_in_take_over() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    DELETE FROM public.notification_opt_in o WHERE o.device_token = NEW.device_token AND o.user_id <> NEW.user_id;
    RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION private.notification_opt_in_take_over() FROM PUBLIC, anon, authenticated;
CREATE TRIGGER notification_opt_in_take_over BEFORE INSERT ON public.notification_opt_in
    FOR EACH ROW EXECUTE FUNCTION private.notification_opt_in_take_over();
