-- Account deletion and feature-request votes.

-- Deletes the caller's account and everything that hangs on it; groups the caller ran get a new admin or,
-- when empty, go away. Stored avatar files are the gateway's to remove after this succeeds.
CREATE FUNCTION public.delete_own_account()
    RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    caller uuid := private.require_uid();
    group_ids uuid[];
BEGIN
    SELECT array_agg(m.group_id) INTO group_ids FROM public.trodboard_group_members m WHERE m.user_id = caller;
    DELETE FROM auth.users u WHERE u.id = caller;
    IF group_ids IS NOT NULL THEN
        FOR i IN 1..array_length(group_ids, 1) LOOP
            PERFORM private.settle_group(group_ids[i]);
        END LOOP;
    END IF;
END
$$;

-- Sets or withdraws the caller's one vote for a request and answers the request's new count.
CREATE FUNCTION public.vote_feature_request(p_request_id text, p_upvote boolean)
    RETURNS bigint
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    caller uuid := private.require_uid();
    request text := lower(private.uuid_param(p_request_id, 'p_request_id')::text);
    target text;
    count bigint;
BEGIN
    SELECT r.id INTO target FROM public.feature_request r WHERE lower(r.id) = request FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'request_not_found' USING ERRCODE = 'P0002';
    END IF;
    IF p_upvote THEN
        INSERT INTO public.feature_request_vote (request_id, user_id) VALUES (target, caller) ON CONFLICT DO NOTHING;
    ELSE
        DELETE FROM public.feature_request_vote v WHERE v.request_id = target AND v.user_id = caller;
    END IF;
    SELECT count(*) INTO count FROM public.feature_request_vote v WHERE v.request_id = target;
    UPDATE public.feature_request r SET upvotes = count WHERE r.id = target;
    RETURN count;
END
$$;

GRANT EXECUTE ON FUNCTION public.delete_own_account(), public.vote_feature_request(text, boolean) TO authenticated;
